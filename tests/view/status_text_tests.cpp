#include "view/status_text.h"

#include <string>

#include <gtest/gtest.h>

#include "res/message_texts.h"

namespace view {
namespace {

TEST(ViewStatusText, ModeNameWithTheShownCountOfASearchOrPlaylist) {
  res::LoadMessageStrings();
  struct Case {
    int mode, shown, records;
    std::string text;
  };
  const Case cases[] = {
      {0, 5, 10, res::Msg(62010)},  // only a search or a playlist shows a count
      {6, 0, 10, res::Msg(62017)},
      {6, 3, 10, res::Msg(62017) + "(3)"},
      {6, 10, 10, res::Msg(62017)},  // the whole catalogue
      {7, 0, 10, res::Msg(62016)},
      {8, 2, 10, res::Msg(62277) + "(2)"},
      {-1, 0, 0, ""},
      {42, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ModePaneText(c.mode, c.shown, c.records), c.text);
  }
  EXPECT_EQ(CountPaneText(2, 17), "2/17");
}

}  // namespace
}  // namespace view

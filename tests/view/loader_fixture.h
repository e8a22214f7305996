// A decoder for the loader tests: pictures by path from a table, a count of
// decodes, and a gate that holds a decode until the test opens it.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "imaging/solid_picture.h"
#include "view/picture_decoder.h"

namespace loadertest {

class FakeDecoder : public view::PictureDecoder {
 public:
  // `path` decodes to a w x h picture.
  void Add(const std::string& path, int w, int h) {
    auto image = std::make_shared<CPluginImage>();
    static_cast<KitImage&>(*image) = SolidPicture(w, h, KitRgb(10, 20, 30));
    pictures_[path].image = image;
  }
  // `path` fails as given.
  void Fail(const std::string& path, view::LoadFailure failure, int w = 0, int h = 0) {
    view::DecodedPicture& d = pictures_[path];
    d.failure = failure;
    d.width = w;
    d.height = h;
  }
  // Decodes wait until Open().
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  // Blocks until a decode has begun.
  void WaitForDecode() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return begun_ > 0; });
  }
  int Decodes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
  }

  view::DecodedPicture Decode(const std::string& path, view::ShownSize, int) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++begun_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return open_; });
    ++decodes_;
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
      view::DecodedPicture missing;
      missing.failure = view::LoadFailure::kMissingFile;
      return missing;
    }
    return it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = true;
  int begun_ = 0;
  int decodes_ = 0;
  std::map<std::string, view::DecodedPicture> pictures_;
};

}  // namespace loadertest

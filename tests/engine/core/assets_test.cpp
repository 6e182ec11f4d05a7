#include "engine/core/assets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Made {
  float designHeight;
};

// An asset made per design height is made once for each height that asks for it, a scene
// without a height standing for the default one; any other asset is made once for all.
TEST(Assets, MakeAPerDesignHeightAssetOnceForEachHeight) {
  engine::Assets assets({TEST_FIXTURES_DIR});
  std::vector<float> heightsMade;
  assets.RegisterLoaderPerDesignHeight<Made>([&](const std::string&, float h) {
    heightsMade.push_back(h);
    return std::make_unique<Made>(Made{h});
  });
  int plainMade = 0;
  assets.RegisterLoader<int>([&](const std::string&) {
    ++plainMade;
    return std::make_unique<int>(0);
  });
  const std::string path = "render/badge.svg";

  Made* tall = assets.Load<Made>(path, 1080);
  Made* short_ = assets.Load<Made>(path, 540);
  EXPECT_NE(tall, short_);
  EXPECT_EQ(tall->designHeight, 1080);
  EXPECT_EQ(short_->designHeight, 540);
  EXPECT_EQ(assets.Load<Made>(path), tall);  // no scene: the default 1080
  EXPECT_EQ(assets.Load<Made>(path, 540), short_);
  EXPECT_EQ(heightsMade, (std::vector<float>{1080, 540}));

  EXPECT_EQ(assets.Load<int>(path, 1080), assets.Load<int>(path, 540));
  EXPECT_EQ(plainMade, 1);
}

}  // namespace

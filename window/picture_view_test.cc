// The picture window's zoom, and its copy of a picture: pixels in either
// order, texts, and the frame the pointer is over.
#include "window/picture_view.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace window {
namespace {

TEST(FitZoom, LargestWholeZoomThatFits) {
  const struct {
    int width, height, area_width, area_height, zoom;
  } kCases[] = {
      {64, 48, 976, 668, 13},        // the height limits
      {256, 192, 976, 668, 3},       // the width limits
      {256, 192, 512, 384, 2},       // exactly twice
      {256, 192, 511, 384, 1},       // a pixel short of twice
      {4096, 4096, 976, 668, 1},     // larger than the area: 1, scrolled
      {1, 1, 5000, 5000, 64},        // no more than the largest zoom
      {1000, 10, 40000, 40000, 32},  // the zoomed side below 32000
      {0, 0, 976, 668, 64},          // an empty picture
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                 " in " + std::to_string(c.area_width) + " x " +
                 std::to_string(c.area_height));
    EXPECT_EQ(FitZoom(c.width, c.height, c.area_width, c.area_height), c.zoom);
  }
  EXPECT_EQ(LargestZoom(32000, 1), 1);
  EXPECT_EQ(LargestZoom(40000, 1), 1);
}

TEST(OpeningSize, FitsTheScreenLessItsMarginAndTheBars) {
  const struct {
    int width, height, screen_width, screen_height;
    OpeningSize size;
  } kCases[] = {
      {64, 48, 1024, 768, {13, 832, 624}},
      {256, 192, 1920, 1080, {5, 1280, 960}},
      {8, 8, 1024, 768, {64, 512, 512}},       // no more than the largest zoom
      {16, 4, 1024, 768, {61, 976, 244}},      // the width limits
      {4, 2, 1024, 768, {64, 360, 128}},       // no narrower than the controls
      {64, 1, 1024, 768, {15, 960, 100}},      // nor lower than the smallest
      {4096, 4096, 1024, 768, {1, 976, 668}},  // scrolled at zoom 1
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const OpeningSize size =
        OpeningSizeFor(c.width, c.height, c.screen_width, c.screen_height);
    EXPECT_EQ(size.zoom, c.size.zoom);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.areaHeight, c.size.areaHeight);
  }
}

TEST(ScrollForZoom, KeepsThePointUnderTheAnchor) {
  // Zoomed pixel 130 of the area at zoom 2 is picture pixel 65.
  EXPECT_EQ(ScrollForZoom(100, 30, 2, 4), 230);  // 260 - 30
  EXPECT_EQ(ScrollForZoom(230, 30, 4, 2), 100);
  EXPECT_EQ(ScrollForZoom(0, 0, 3, 7), 0);
  // Past 32-bit products on the way.
  EXPECT_EQ(ScrollForZoom(30000, 2000, 64, 64), 30000);
}

TEST(ActionOfKey, ZoomFitAndPress) {
  const std::pair<int, KeyAction> kKeys[] = {
      {'+', KeyAction::kZoomIn},  {'=', KeyAction::kZoomIn},
      {'-', KeyAction::kZoomOut}, {'0', KeyAction::kFit},
      {'r', KeyAction::kPress},   {'R', KeyAction::kPress},
      {'1', KeyAction::kNone},    {' ', KeyAction::kNone},
      {0, KeyAction::kNone},
  };
  for (const auto& key : kKeys) {
    EXPECT_EQ(ActionOfKey(key.first), key.second) << key.first;
  }
}

TEST(HandOver, TheLastPictureAndStatusWinAndSizesAreTold) {
  const unsigned char pixels[4 * 4 * 3] = {};
  const PictureWindowPicture small{pixels, 2, 2, 3, "small", "s", nullptr, 0};
  const PictureWindowPicture large{pixels, 4, 4, 3, "large", "l", nullptr, 0};
  HandOver hand_over(HeldPicture::Order::kRgb);
  HeldPicture shown(HeldPicture::Order::kRgb);
  EXPECT_EQ(hand_over.TakeInto(&shown), HandOver::Taken::kNoPicture);

  // A status line given before a picture gives way to the picture's own.
  hand_over.GiveStatus("waiting");
  hand_over.GivePicture(small);
  EXPECT_EQ(hand_over.TakeInto(&shown), HandOver::Taken::kOtherSize);
  EXPECT_EQ(shown.title(), "small");
  EXPECT_EQ(shown.status(), "s");

  // Of two pictures only the last shows; one given after it keeps its line.
  hand_over.GivePicture(large);
  hand_over.GivePicture(small);
  hand_over.GiveStatus("waiting");
  EXPECT_EQ(hand_over.TakeInto(&shown), HandOver::Taken::kSameSize);
  EXPECT_EQ(shown.status(), "waiting");
  EXPECT_EQ(hand_over.TakeInto(&shown), HandOver::Taken::kNoPicture);
  EXPECT_EQ(shown.status(), "waiting");

  hand_over.GivePicture(large);
  EXPECT_EQ(hand_over.TakeInto(&shown), HandOver::Taken::kOtherSize);
  EXPECT_EQ(shown.width(), 4);
}

TEST(HeldPicture, TakesPixelsInItsOrderAndTheTexts) {
  const unsigned char rgba[] = {1, 2, 3, 99, 4, 5, 6, 99};
  const unsigned char rgb[] = {1, 2, 3, 4, 5, 6};
  const PictureWindowFrame frames[] = {{1, 0, 1, 1, "second pixel"}};
  for (int channels : {3, 4}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    const PictureWindowPicture picture{channels == 3 ? rgb : rgba,
                                       2,
                                       1,
                                       channels,
                                       "title",
                                       "status",
                                       frames,
                                       1};
    HeldPicture held_rgb(HeldPicture::Order::kRgb);
    held_rgb.Take(picture);
    EXPECT_EQ(std::vector<unsigned char>(held_rgb.Row(0), held_rgb.Row(0) + 6),
              std::vector<unsigned char>(rgb, rgb + 6));
    HeldPicture held_bgrx(HeldPicture::Order::kBgrx);
    held_bgrx.Take(picture);
    EXPECT_EQ(
        std::vector<unsigned char>(held_bgrx.Row(0), held_bgrx.Row(0) + 8),
        (std::vector<unsigned char>{3, 2, 1, 0, 6, 5, 4, 0}));
    EXPECT_EQ(held_bgrx.title(), "title");
    EXPECT_EQ(held_bgrx.status(), "status");
    ASSERT_NE(held_bgrx.LineAt(1, 0), nullptr);
    EXPECT_EQ(*held_bgrx.LineAt(1, 0), "second pixel");
  }
}

TEST(HeldPicture, TheFirstFrameUnderThePointIsPointedAt) {
  const PictureWindowFrame frames[] = {{8, 8, 8, 8, "cell"},
                                       {0, 0, 32, 32, "tile"}};
  const unsigned char pixels[32 * 32 * 3] = {};
  HeldPicture held(HeldPicture::Order::kRgb);
  held.Take({pixels, 32, 32, 3, "", "", frames, 2});
  const struct {
    int x, y;
    const char* line;
  } kPoints[] = {{8, 8, "cell"},  {15, 15, "cell"}, {16, 15, "tile"},
                 {7, 8, "tile"},  {31, 31, "tile"}, {32, 31, nullptr},
                 {0, -1, nullptr}};
  for (const auto& p : kPoints) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    const std::string* line = held.LineAt(p.x, p.y);
    if (p.line == nullptr) {
      EXPECT_EQ(line, nullptr);
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(*line, p.line);
    }
  }
}

// A window handed picture after picture of one size keeps two copies and
// swaps them: neither grows nor moves.
TEST(HeldPicture, PicturesOfOneSizeTakeNoNewMemory) {
  std::vector<unsigned char> pixels(64 * 48 * 3, 7);
  const PictureWindowFrame frames[] = {{0, 0, 8, 8, "a line of the report"}};
  const PictureWindowPicture picture{pixels.data(), 64,  48,     3,
                                     "t",           "s", frames, 1};
  HeldPicture shown(HeldPicture::Order::kRgb);
  HeldPicture pending(HeldPicture::Order::kRgb);
  shown.Take(picture);
  pending.Take(picture);
  const unsigned char* first = shown.Row(0);
  const unsigned char* second = pending.Row(0);
  for (int i = 0; i < 100; ++i) {
    pending.Take(picture);
    shown.Swap(pending);
  }
  EXPECT_TRUE((shown.Row(0) == first && pending.Row(0) == second) ||
              (shown.Row(0) == second && pending.Row(0) == first));
}

}  // namespace
}  // namespace window

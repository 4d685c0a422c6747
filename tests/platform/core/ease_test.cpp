#include "platform/core/ease.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/log.h"

namespace {

using vl::Ease;

// Every stored code lands exactly on 0 and 1, also for time shares past the
// ends, and moves off and onto its ends smoothly (a formula that jumped at
// the ends would make a tween snap on its first or last frame).
TEST(Ease, EveryCodeStartsAtZeroAndEndsAtOne) {
  for (int code = 0; code < vl::kEaseCount; ++code) {
    SCOPED_TRACE(std::string(vl::easeName(static_cast<Ease>(code))));
    const Ease e = static_cast<Ease>(code);
    EXPECT_EQ(vl::ease(e, 0.0f), 0.0f);
    EXPECT_EQ(vl::ease(e, 1.0f), 1.0f);
    EXPECT_EQ(vl::ease(e, -0.5f), 0.0f);
    EXPECT_EQ(vl::ease(e, 3.0f), 1.0f);
    EXPECT_NEAR(vl::ease(e, 1e-5f), 0.0f, 0.01f);
    EXPECT_NEAR(vl::ease(e, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
}

// The curve behind each code, at a quarter, half and three quarters: a code
// wired to the wrong curve (scene data stores the numbers) shows up here.
TEST(Ease, EachCodePlaysItsCurve) {
  struct Row {
    int code;
    float q1, half, q3;
  };
  const Row rows[] = {
      {0, 0.250000f, 0.500000f, 0.750000f},   {1, 0.250000f, 0.500000f, 0.750000f},
      {2, 0.437500f, 0.750000f, 0.937500f},   {3, 0.062500f, 0.250000f, 0.562500f},
      {4, 0.125000f, 0.500000f, 0.875000f},   {5, 0.015625f, 0.125000f, 0.421875f},
      {6, 0.578125f, 0.875000f, 0.984375f},   {7, 0.062500f, 0.500000f, 0.937500f},
      {8, 0.003906f, 0.062500f, 0.316406f},   {9, 0.683594f, 0.937500f, 0.996094f},
      {10, 0.031250f, 0.500000f, 0.968750f},  {11, 0.000977f, 0.031250f, 0.237305f},
      {12, 0.762695f, 0.968750f, 0.999023f},  {13, 0.015625f, 0.500000f, 0.984375f},
      {14, 0.076120f, 0.292893f, 0.617317f},  {15, 0.382683f, 0.707107f, 0.923880f},
      {16, 0.146447f, 0.500000f, 0.853553f},  {17, 0.005524f, 0.031250f, 0.176777f},
      {18, 0.823223f, 0.968750f, 0.994476f},  {19, 0.015625f, 0.500000f, 0.984375f},
      {20, 0.031754f, 0.133975f, 0.338562f},  {21, 0.661438f, 0.866025f, 0.968246f},
      {22, 0.066987f, 0.500000f, 0.933013f},  {23, 0.027344f, 0.234375f, 0.527344f},
      {24, 0.472656f, 0.765625f, 0.972656f},  {25, 0.117188f, 0.500000f, 0.882812f},
      {26, -0.064137f, -0.087698f, 0.182590f}, {27, 0.817410f, 1.087697f, 1.064137f},
      {28, -0.099682f, 0.500000f, 1.099682f}, {29, -0.005524f, -0.015625f, 0.088388f},
      {30, 0.911612f, 1.015625f, 1.005524f},  {31, 0.011969f, 0.500000f, 0.988031f},
      {32, 0.663337f, 1.051016f, 0.986345f},
  };
  static_assert(std::size(rows) == vl::kEaseCount, "one row per code");
  for (const Row& r : rows) {
    const Ease e = static_cast<Ease>(r.code);
    SCOPED_TRACE(std::string(vl::easeName(e)));
    EXPECT_NEAR(vl::ease(e, 0.25f), r.q1, 1e-5f);
    EXPECT_NEAR(vl::ease(e, 0.5f), r.half, 1e-5f);
    EXPECT_NEAR(vl::ease(e, 0.75f), r.q3, 1e-5f);
  }
}

// The spring shoots past its target and comes back: its peak lies above 1.
TEST(Ease, SpringOvershootsThenSettles) {
  float peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, vl::ease(Ease::easeSpring, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.2f);
}

TEST(Ease, StoredCodesReadBack) {
  EXPECT_EQ(vl::easeFromCode(28), Ease::easeInOutBack);
  EXPECT_EQ(vl::easeFromCode(32), Ease::easeSpring);
  vl::log::clearRecent();
  EXPECT_EQ(vl::easeFromCode(33), Ease::linear);
  EXPECT_EQ(vl::easeFromCode(-1), Ease::linear);
  EXPECT_TRUE(vl::log::contains("unknown ease code 33"));
}

}  // namespace

// Deferred deletes: a GL object let go while deletes are deferred keeps its
// name until a budgeted delete or the end of deferral takes it, oldest first,
// and no new object is given a name still waiting.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/gl_object.h"
#include "platform/support/gfx_gpu.h"

namespace vl::gfx {
namespace {

struct DeferralOff {
  ~DeferralOff() { deferGlDeletes(false); }
};

TEST(GlObjectDeletes, DeferredNamesStayTakenUntilDeletedOldestFirst) {
  ASSERT_TRUE(gfxtest::gpu().context.isValid()) << gfxtest::gpu().context.error();
  const DeferralOff off;
  std::vector<GLuint> names;
  deferGlDeletes(true);
  for (int i = 0; i < 3; ++i) {
    GlTexture t = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, t.id());  // a name becomes a texture once bound
    names.push_back(t.id());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_EQ(deferredGlObjectCount(), 3u) << "all three went out of scope";
  for (GLuint n : names) EXPECT_TRUE(glIsTexture(n)) << "still there: " << n;
  const GlTexture fresh = GlTexture::make();
  for (GLuint n : names) EXPECT_NE(fresh.id(), n) << "a waiting name is not handed out again";

  // A budget of nothing still deletes one, the oldest.
  EXPECT_EQ(deleteDeferredGlObjects(0), 1u);
  EXPECT_FALSE(glIsTexture(names[0]));
  EXPECT_TRUE(glIsTexture(names[1]));
  EXPECT_EQ(deferredGlObjectCount(), 2u);

  // Ending deferral deletes the rest; later deletes happen at once.
  deferGlDeletes(false);
  EXPECT_EQ(deferredGlObjectCount(), 0u);
  for (GLuint n : names) EXPECT_FALSE(glIsTexture(n));
  GLuint now = 0;
  {
    GlTexture t = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, t.id());
    now = t.id();
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_FALSE(glIsTexture(now));
  EXPECT_EQ(deferredGlObjectCount(), 0u);
}

}  // namespace
}  // namespace vl::gfx

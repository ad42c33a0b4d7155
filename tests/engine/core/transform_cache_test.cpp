/*
 * Compares the world matrix a transform reports with one multiplied out from the local matrices,
 * after changes at different places in a parent chain. Uncached is the reference and ExpectWorld
 * compares the two field by field, naming the last change on failure. Reads happen only at chosen
 * points, because a read may refresh what is cached and hide a missed invalidation.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// What the world matrix must be: the chain multiplied out afresh.
Affine Uncached(const Object& o) {
  // Recurses up to the root, whose local matrix is its world matrix; the parent's matrix goes on
  // the left.
  return o.parent() ? Uncached(*o.parent()) * o.transform.LocalMatrix() : o.transform.LocalMatrix();
}

void ExpectWorld(const Object& o, const char* after) {
  SCOPED_TRACE(after);
  Affine want = Uncached(o), got = o.transform.LocalToWorld();
  // Exact equality: a cached result must come from the same products as the fresh one.
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.c, want.c);
  EXPECT_EQ(got.d, want.d);
  EXPECT_EQ(got.tx, want.tx);
  EXPECT_EQ(got.ty, want.ty);
  EXPECT_EQ(got.zScale, want.zScale);
  EXPECT_EQ(got.tz, want.tz);
}

TEST(TransformCacheTest, FollowsEveryChangeUpTheChain) {
  TestHost host;
  Object* root = host.Create("root");
  Object* middle = host.Create("middle", root);
  Object* leaf = host.Create("leaf", middle);
  Object* other = host.Create("other");
  leaf->transform.SetLocalPosition({1, 2, 3});
  ExpectWorld(*leaf, "start");

  // The middle goes stale first, unread; a later change above must still reach the leaf.
  middle->transform.SetLocalRotation(30);
  root->transform.SetLocalPosition({5, 0, 0});
  ExpectWorld(*leaf, "two changes above, middle unread");
  root->transform.SetLocalScale({2, 3, 1});
  ExpectWorld(*leaf, "scale above");
  other->transform.SetLocalPosition({0, -4, 0});
  middle->SetParent(other, false);
  ExpectWorld(*leaf, "reparented, local values kept");
  // root is no longer an ancestor of leaf, so this must leave its matrix alone.
  root->transform.SetLocalPosition({9, 9, 9});
  ExpectWorld(*leaf, "the old parent moves");
  // A world position is turned into a local one through the parents, so it comes back only to
  // within rounding.
  leaf->transform.SetPosition({1, 1, 0});
  EXPECT_NEAR(leaf->transform.position().x, 1, 1e-5);
  EXPECT_NEAR(leaf->transform.position().y, 1, 1e-5);
}

TEST(TransformCacheTest, VersionMovesOnlyWhenThePoseMayHaveChanged) {
  TestHost host;
  Object* root = host.Create("root");
  Object* leaf = host.Create("leaf", root);
  uint64_t v = leaf->transform.worldVersion();
  leaf->transform.SetLocalPosition(leaf->transform.localPosition());  // same value
  EXPECT_EQ(leaf->transform.worldVersion(), v);
  // leaf itself is untouched; its version must still move because an ancestor turned.
  root->transform.SetLocalRotation(10);
  uint64_t moved = leaf->transform.worldVersion();
  EXPECT_NE(moved, v);
  leaf->SetParent(nullptr);
  EXPECT_NE(leaf->transform.worldVersion(), moved);
}

}  // namespace
}  // namespace engine

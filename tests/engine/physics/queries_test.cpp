/*
 * Checks the overlap, point and cast queries of Physics2D against shapes whose contact distances
 * can be worked out by hand. Each test fills a fresh host through the Box and Circle helpers,
 * queries it, and compares object names through Names, which keeps result order so that ordering
 * is tested as well. Many tests query without running a frame, so answers must come from
 * transforms and settings as they stand at the call. Frames are run where a test needs deferred
 * destruction, component updates or an earlier frame behind it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TestHost;
using ::testing::UnorderedElementsAreArray;

// GoogleTest builds a new fixture for each test, so colliders made in one test cannot turn up in
// the results of another.
class PhysicsQueryTest : public ::testing::Test {
 protected:
  Physics2D& physics() { return host.engine().physics(); }

  // The size is the full width and height, so a default box at (0.5, 0.5) spans 0 to 1 on both
  // axes. Rotation is in degrees. No Rigidbody2D is added: a box moves only when a test changes
  // its transform or that of a parent.
  BoxCollider2D* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, float rotation = 0) {
    Object* o = host.Create(name);
    o->transform.SetPosition({at.x, at.y, 0});
    o->transform.SetRotation(rotation);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  // The default radius makes a circle as wide as the default box, reaching 0.5 either side of its
  // centre.
  CircleCollider2D* Circle(const std::string& name, Vec2 at, float radius = 0.5f) {
    Object* o = host.Create(name);
    o->transform.SetPosition({at.x, at.y, 0});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    return circle;
  }
  // Order and repeats are kept, so ElementsAre on the result also checks sequence and count. The
  // entries must not be null, as each one is dereferenced.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> names;
    for (Collider2D* c : found) names.push_back(c->object().name);
    return names;
  }
  static std::vector<std::string> Names(const std::vector<CastHit2D>& hits) {
    std::vector<std::string> names;
    for (const CastHit2D& h : hits) names.push_back(h.collider->object().name);
    return names;
  }

  TestHost host;
};

// The matcher ignores order here; only membership counts. With a radius of 0.25, a disc at the
// origin touches all four tiles, while one centred in "ne" is 0.5 from its neighbours and finds
// that tile alone.
TEST_F(PhysicsQueryTest, CircleOverlapTestsTheExactShapesNotTheirBounds) {
  // Four tiles meeting at the origin, one just off a corner, one just off an edge.
  Box("ne", {0.5f, 0.5f});
  Box("nw", {-0.5f, 0.5f});
  Box("sw", {-0.5f, -0.5f});
  Box("se", {0.5f, -0.5f});
  Box("corner", {1.2f, 1.2f});  // nearest corner (0.7, 0.7)
  Box("edge", {1.7f, 0});       // nearest edge x = 1.2

  struct Case {
    Vec2 center;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{0, 0}, {"ne", "nw", "sw", "se"}},
      // Bounds overlap "corner" (from 0.7 vs up to 0.75) but the disc stays
      // 0.28 from that corner: only an exact test leaves it out.
      {{0.5f, 0.5f}, {"ne"}},
      {{0.95f, 0.95f}, {"ne", "corner"}},
      {{0.96f, 0}, {"ne", "se", "edge"}},  // reaches x = 1.21
      {{0.94f, 0}, {"ne", "se"}},          // reaches x = 1.19
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Names(physics().OverlapCircleAll(c.center, 0.25f)), UnorderedElementsAreArray(c.expected))
        << "circle at (" << c.center.x << ", " << c.center.y << ")";
  }
}

// Both the single and the collecting form are asked, so they cannot disagree about a near miss.
TEST_F(PhysicsQueryTest, CircleNearACornerIsNotFoundThoughTheBoundsOverlap) {
  Box("tile", {0, 0});
  // The tile's corner is at (0.5, 0.5); a circle of 0.25 centred 0.2 further
  // out along both axes (0.28 away) has overlapping bounds but does not touch.
  EXPECT_EQ(physics().OverlapCircle({0.7f, 0.7f}, 0.25f), nullptr);
  EXPECT_THAT(physics().OverlapCircleAll({0.7f, 0.7f}, 0.25f), IsEmpty());
  EXPECT_NE(physics().OverlapCircle({0.6f, 0.6f}, 0.25f), nullptr) << "0.14 from the corner";
  // The tile's edge is 0.8 - 0.5 = 0.3 away. The extra 0.0001 of radius keeps float rounding from
  // deciding the outcome.
  EXPECT_NE(physics().OverlapCircle({0.8f, 0}, 0.3001f), nullptr) << "touching an edge counts";
}

TEST_F(PhysicsQueryTest, BoxOverlapHonoursRotationOfQueryAndCollider) {
  Box("diagonal", {0.9f, 0.9f});  // corner (0.4, 0.4)
  Box("beside", {1.15f, 0});      // left edge x = 0.65
  // A tile turned 45 degrees: its left vertex is at x = 2.5 - 0.707.
  Box("diamond", {2.5f, -2}, {1, 1}, 45);

  // The upright query reaches 0.5, past the corner at 0.4 but short of the edge at 0.65. Turning
  // it swaps the answers: 0.707 along x now passes 0.65, while the corner's 0.4 + 0.4 = 0.8 lies
  // beyond the slanted side at 0.707.
  EXPECT_THAT(Names(physics().OverlapBoxAll({0, 0}, {1, 1}, 0)), ElementsAre("diagonal"));
  // Turned, the query is a diamond reaching 0.707 along the axes and x + y = 0.707 diagonally.
  EXPECT_THAT(Names(physics().OverlapBoxAll({0, 0}, {1, 1}, 45)), ElementsAre("beside"));

  // A box of zero size has to act like a point. Two null answers would also compare equal, so the
  // next check makes sure something was found.
  EXPECT_EQ(physics().OverlapPoint({1.85f, -2}), physics().OverlapBox({1.85f, -2}, {0, 0}, 0));
  EXPECT_NE(physics().OverlapPoint({1.85f, -2}), nullptr) << "inside the diamond's left vertex";
  // The point is 0.45 from the diamond's centre on both axes, and 0.45 + 0.45 = 0.9 exceeds the
  // 0.707 a point inside may have. The small box below comes only as near as 0.4 + 0.4 = 0.8, so
  // it misses too.
  EXPECT_EQ(physics().OverlapPoint({2.05f, -1.55f}), nullptr) << "inside its bounds, outside the diamond";
  EXPECT_EQ(physics().OverlapBox({2.05f, -1.55f}, {0.1f, 0.1f}, 0), nullptr);
}

TEST_F(PhysicsQueryTest, PointOverlapIncludesTheBoundaryCirclesAndTriggers) {
  Box("tile", {0, 0});
  Circle("ball", {3, 0}, 0.5f)->SetTrigger(true);
  // This is exactly the tile's corner, so the boundary has to count as inside.
  EXPECT_THAT(Names(physics().OverlapPointAll({0.5f, 0.5f})), ElementsAre("tile"));
  // The point is 0.3 * sqrt(2) = 0.42 from the ball's centre, within its radius of 0.5. At (3.4,
  // 0.4) the distance is 0.57, outside the disc though still inside its square bounds.
  EXPECT_THAT(Names(physics().OverlapPointAll({3.3f, 0.3f})), ElementsAre("ball"));
  EXPECT_THAT(Names(physics().OverlapPointAll({3.4f, 0.4f})), IsEmpty()) << "in the ball's bounds only";
}

TEST_F(PhysicsQueryTest, ResultsFollowRegistrationOrderAndTheFillingFormsReuseTheVector) {
  Box("c", {0, 0});
  BoxCollider2D* a = Box("a", {0, 0});
  Box("b", {0, 0});
  // If enabling appended the collider to the end of the order, "a" would come after "b" below.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_THAT(Names(physics().OverlapPointAll({0, 0})), ElementsAre("c", "a", "b"))
      << "re-enabling keeps a collider's place";
  EXPECT_EQ(physics().OverlapPoint({0, 0})->object().name, "c");

  // Five stale nulls for three expected hits: appending, or overwriting without shrinking, would
  // leave nulls that Names would then dereference.
  std::vector<Collider2D*> found{nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(physics().OverlapCircleAll({0, 0}, 0.1f, found), 3u);
  EXPECT_THAT(Names(found), ElementsAre("c", "a", "b")) << "cleared before filling";
  // A query that finds nothing still has to empty the vector, or the caller would read the three
  // hits of the query before.
  EXPECT_EQ(physics().OverlapBoxAll({5, 5}, {1, 1}, 0, found), 0u);
  EXPECT_THAT(found, IsEmpty());
}

TEST_F(PhysicsQueryTest, CircleCastReportsHitsNearestFirst) {
  // Registered far to near, so sorting is what puts them in order.
  Box("far", {6, 0});
  Box("mid", {4, 0});
  Box("near", {2, 0});
  Box("aside", {4, 2});

  auto hits = physics().CircleCastAll({0, 0}, 0.25f, {1, 0}, 10);
  ASSERT_THAT(Names(hits), ElementsAre("near", "mid", "far"));
  // The near box has its face at 2 - 0.5 = 1.5, and the circle's centre stops one radius earlier,
  // at 1.25. The contact point is on the face itself, hence the 0.25 added back below. "aside"
  // starts at y = 1.5, out of the sweep's reach.
  const float expected[] = {1.25f, 3.25f, 5.25f};  // box face minus the radius
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f) << i;
    // The fraction is the distance over the length of the cast, so 1.25 of 10 gives 0.125.
    EXPECT_NEAR(hits[i].fraction, expected[i] / 10, 0.001f) << i;
    EXPECT_NEAR(hits[i].normal.x, -1, 1e-3f) << i;
    EXPECT_NEAR(hits[i].normal.y, 0, 1e-3f) << i;
    EXPECT_NEAR(hits[i].point.x, expected[i] + 0.25f, 1e-3f) << i;
    EXPECT_NEAR(hits[i].point.y, 0, 1e-3f) << i;
  }

  // "mid" is met at 3.25, so casts of 3.3 and 3.2 bracket it.
  EXPECT_THAT(Names(physics().CircleCastAll({0, 0}, 0.25f, {1, 0}, 3.3f)), ElementsAre("near", "mid"))
      << "stops at the distance";
  EXPECT_THAT(Names(physics().CircleCastAll({0, 0}, 0.25f, {1, 0}, 3.2f)), ElementsAre("near"));
  // Only the direction's heading matters: with (7, 0) the limit is still in world units, and an
  // infinite limit must not upset the sorting or drop hits.
  EXPECT_THAT(Names(physics().CircleCastAll({0, 0}, 0.25f, {7, 0}, std::numeric_limits<float>::infinity())),
              ElementsAre("near", "mid", "far"))
      << "any direction length, endless distance";
  EXPECT_THAT(Names(physics().CircleCastAll({0, 0}, 0.25f, {-1, 0}, 10)), IsEmpty());

  auto nearest = physics().CircleCast({0, 0}, 0.25f, {1, 0}, 10);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->collider->object().name, "near");
  EXPECT_FALSE(physics().CircleCast({0, 0}, 0.25f, {0, 1}, 10).has_value());
}

TEST_F(PhysicsQueryTest, CircleCastDistancesAreWhereTheShapesTouch) {
  Circle("ball", {0, 3}, 0.5f);
  Box("diamond", {0, -3}, {1, 1}, 45);  // top vertex at y = -3 + 0.707
  // Serves twice: it is the distance from the diamond's centre to a vertex, and also each
  // component of a unit normal at 45 degrees.
  const float half = std::sqrt(0.5f);

  struct Case {
    Vec2 origin;
    float radius;
    Vec2 direction;
    float distance;  // to first touch
    // A unit vector from the collider back towards the cast circle, so a ball hit from below gives
    // (0, -1).
    Vec2 normal;
  };
  // In the off-centre case the centres end 0.3 apart in x and sqrt(0.5625 - 0.09) = 0.687 in y.
  // The distance is therefore 3 - 0.687 = 2.313, and dividing the offsets by 0.75 gives the normal
  // (0.4, -0.917). On the slanted face a circle stops its radius times sqrt(2) before a ray would,
  // because the gap is measured along the normal and the travel is not.
  const Case cases[] = {
      {{0, 0}, 0.25f, {0, 1}, 2.25f, {0, -1}},
      {{0, 0}, 0, {0, 1}, 2.5f, {0, -1}},  // a ray
      // Off centre: touches when the centres are 0.75 apart.
      {{0.3f, 0}, 0.25f, {0, 1}, 3 - std::sqrt(0.75f * 0.75f - 0.09f), {0.4f, -std::sqrt(1 - 0.16f)}},
      {{0, 0}, 0.25f, {0, -1}, 3 - half - 0.25f, {0, 1}},        // meets the vertex
      {{0.1f, 0}, 0, {0, -1}, 3 - (half - 0.1f), {half, half}},  // a ray onto a slanted face
      {{0.1f, 0}, 0.005f, {0, -1}, 3 - (half - 0.1f) - 0.005f * std::sqrt(2.0f), {half, half}},
  };
  for (const Case& c : cases) {
    auto hit = physics().CircleCast(c.origin, c.radius, c.direction, 10);
    // Has to be an ASSERT, since the lines below dereference the hit.
    ASSERT_TRUE(hit.has_value()) << c.origin.x << " " << c.radius;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.origin.x << " " << c.radius << " " << c.direction.y;
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f) << c.origin.x << " " << c.radius << " " << c.direction.y;
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3f) << c.origin.x << " " << c.radius << " " << c.direction.y;
    // Goes from the circle's centre at first touch back along the normal by one radius. For the
    // first case that is (0, 2.25) to (0, 2.5), the bottom of the ball. It relies on the
    // directions in the table having unit length.
    Vec2 touch = c.origin + c.direction * c.distance - c.normal * c.radius;
    EXPECT_NEAR(hit->point.x, touch.x, 1e-3f) << c.origin.x << " " << c.radius << " " << c.direction.y;
    EXPECT_NEAR(hit->point.y, touch.y, 1e-3f) << c.origin.x << " " << c.radius << " " << c.direction.y;
  }
}

TEST_F(PhysicsQueryTest, ZeroLengthCastIsAnOverlapAtTheOrigin) {
  Box("under", {0, 0});
  Box("touching", {0.7f, 0});
  Box("ahead", {3, 0});
  // The circle reaches from -0.15 to 0.35, so it is within "under" and crosses the face of
  // "touching" at 0.2. "ahead" starts at 2.5.
  const std::vector<std::string> overlap = Names(physics().OverlapCircleAll({0.1f, 0}, 0.25f));
  ASSERT_THAT(overlap, ElementsAre("under", "touching"));

  // Casting along the board normal: no direction in the plane.
  struct Case {
    Vec2 direction;
    float distance;
  };
  // A cast can lose its length through a zero direction, a zero distance or both. Each must give
  // the overlap's list in the overlap's order, with no division by the zero length showing up in
  // distance or fraction.
  for (const Case& c : {Case{{0, 0}, 10}, Case{{1, 0}, 0}, Case{{0, 0}, 0}}) {
    auto hits = physics().CircleCastAll({0.1f, 0}, 0.25f, c.direction, c.distance);
    EXPECT_EQ(Names(hits), overlap) << c.direction.x << " " << c.distance;
    for (const CastHit2D& h : hits) {
      EXPECT_EQ(h.distance, 0);
      EXPECT_EQ(h.fraction, 0);
    }
  }

  // A sweep starting inside a collider meets it at once.
  auto hits = physics().CircleCastAll({0.1f, 0}, 0.25f, {1, 0}, 5);
  // The first two both overlap the circle at the start, so they keep registration order, and
  // "ahead" follows.
  ASSERT_THAT(Names(hits), ElementsAre("under", "touching", "ahead"));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[1].point.x, 0.2f, 1e-4f) << "the collider's point nearest the origin";
  // The normal faces back to the circle's centre at x = 0.1, left of the face at 0.2, even though
  // the circle already overlaps that face.
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-4f);
}

TEST_F(PhysicsQueryTest, LayerMasksSelectColliders) {
  int tiles = Layers::Define("Tiles");
  // Define returns a negative value when it fails, and the test could not go on with that as a
  // layer.
  ASSERT_GE(tiles, 0);
  Box("default", {0, 0});
  Box("container", {0, 0})->object().SetLayer(Layers::kIgnoreRaycast);
  Box("tile", {0, 0})->object().SetLayer(tiles);
  // No expected list below names "stray", not even the one for kAll.
  Box("stray", {0, 0})->object().SetLayer(40);  // not a layer at all

  struct Case {
    LayerMask mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {Layers::kDefaultQuery, {"default", "tile"}},
      {Layers::kAll, {"default", "container", "tile"}},
      {1u << Layers::kIgnoreRaycast, {"container"}},
      {Layers::Mask({"Tiles"}), {"tile"}},
      {0, {}},
  };
  // All four boxes coincide, so even the cast meets them at one distance and has to fall back on
  // registration order. That lets the same list serve every kind of query.
  for (const Case& c : cases) {
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0}, c.mask)), c.expected) << std::hex << c.mask;
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 1, c.mask)), c.expected) << std::hex << c.mask;
    EXPECT_EQ(Names(physics().OverlapBoxAll({0, 0}, {1, 1}, 30, c.mask)), c.expected) << std::hex << c.mask;
    EXPECT_EQ(Names(physics().CircleCastAll({-5, 0}, 0.1f, {1, 0}, 10, c.mask)), c.expected) << std::hex << c.mask;
  }
  // "default" was registered first, so the mask must be applied before the first match is picked,
  // not afterwards.
  EXPECT_EQ(physics().OverlapPoint({0, 0}, 1u << Layers::kIgnoreRaycast)->object().name, "container");
}

TEST_F(PhysicsQueryTest, OnlyEnabledCollidersOnActiveObjectsAnswer) {
  BoxCollider2D* off = Box("off", {0, 0});
  BoxCollider2D* hidden = Box("hidden", {0, 0});
  Object* parent = host.Create("parent");
  BoxCollider2D* child = Box("child", {0, 0});
  child->object().SetParent(parent);
  Box("on", {0, 0});

  // Three different ways to fall silent: the component is disabled, its object is inactive, or
  // only a parent is inactive.
  off->SetEnabled(false);
  hidden->object().SetActive(false);
  parent->SetActive(false);
  EXPECT_THAT(Names(physics().OverlapPointAll({0, 0})), ElementsAre("on"));
  EXPECT_THAT(Names(physics().CircleCastAll({-3, 0}, 0.1f, {1, 0}, 5)), ElementsAre("on"));
  EXPECT_THAT(Names(physics().OverlapBoxAll({0, 0}, {2, 2}, 0)), ElementsAre("on"));

  off->SetEnabled(true);
  hidden->object().SetActive(true);
  parent->SetActive(true);
  // Coming back restores the old places: "on" was never switched off, yet it is still last.
  EXPECT_THAT(Names(physics().OverlapPointAll({0, 0})), ElementsAre("off", "hidden", "child", "on"));
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsAsTheyAreNow) {
  // With no step to copy transforms into the physics world, the queries themselves have to notice
  // each change below.
  host.time().SetFixedDeltaTime(0);  // no physics step at all
  Object* board = host.Create("board");
  BoxCollider2D* tile = Box("tile", {0, 0});
  tile->object().SetParent(board);
  ASSERT_EQ(physics().OverlapPoint({0, 0}), tile);  // primes whatever is cached

  // The positions that follow build on each other: local (5, 0) under a board at (0, 10) is (5,
  // 10), a quarter turn makes it (0, 15), and doubling the board's scale makes it (0, 20).
  tile->transform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(physics().OverlapPoint({5, 0}), tile);

  board->transform.SetPosition({0, 10, 0});
  EXPECT_EQ(physics().OverlapPoint({5, 10}), tile) << "the parent moved it";
  board->transform.SetRotation(90);
  EXPECT_EQ(physics().OverlapPoint({0, 15}), tile) << "the parent turned it";
  board->transform.SetLocalScale(2);
  EXPECT_EQ(physics().OverlapPoint({0, 20}), tile);
  EXPECT_EQ(physics().OverlapPoint({0.9f, 20}), tile) << "scaled to 2 x 2";
  // Half of 0.5, doubled by the board, reaches only 0.5 from the centre, so 0.9 is now outside.
  tile->SetSize({0.5f, 0.5f});
  EXPECT_EQ(physics().OverlapPoint({0.9f, 20}), nullptr) << "resized";
  // The offset is scaled too: 0.4 becomes 0.8 along world y, putting the box between 20.3 and
  // 21.3.
  tile->SetOffset({0.4f, 0});  // local x is world y after the turn
  EXPECT_EQ(physics().OverlapPoint({0, 20.9f}), tile);

  tile->transform().SetLocalScale(0);
  EXPECT_EQ(physics().OverlapPoint({0, 20.8f}), nullptr) << "a tile shrunk to nothing has no area";

  // Moved by a component during a frame, found by another later in that frame.
  struct Mover : Component {
    void OnUpdate() override { transform().SetPosition({-7, -7, 0}); }
  };
  struct Seeker : Component {
    // Overwritten on every update, so the check after the frames sees the last answer.
    Collider2D* seen = nullptr;
    void OnUpdate() override { seen = engine().physics().OverlapPoint({-7, -7}); }
  };
  Object* movable = host.Create("movable");
  auto* box = movable->AddComponent<BoxCollider2D>();
  movable->AddComponent<Mover>();
  auto* seeker = host.Create("seeker")->AddComponent<Seeker>();
  host.Frames(2);
  EXPECT_EQ(seeker->seen, box);
}

TEST_F(PhysicsQueryTest, ObjectDestroyedThisFrameAnswersUntilTheFrameEnds) {
  BoxCollider2D* tile = Box("tile", {0, 0});
  // Taken before the destruction, because the raw pointer must not be followed once the frame has
  // ended, while a Ref can still be tested.
  Ref<Object> ref(&tile->object());
  host.engine().Destroy(&tile->object());
  EXPECT_EQ(physics().OverlapPoint({0, 0}), tile);
  EXPECT_EQ(physics().CircleCastAll({-2, 0}, 0.1f, {1, 0}, 5).size(), 1u);

  host.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
  EXPECT_THAT(physics().OverlapCircleAll({0, 0}, 1), IsEmpty());
}

TEST_F(PhysicsQueryTest, RemovedColliderComponentStopsAnsweringAtTheEndOfTheFrame) {
  BoxCollider2D* tile = Box("tile", {0, 0});
  // Kept because destroying a component leaves its object alive, and the object can no longer be
  // reached through the tile after the frame.
  Object& o = tile->object();
  host.engine().Destroy(tile);
  EXPECT_EQ(physics().OverlapPoint({0, 0}), tile);
  host.Frames(1);
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
  // The new collider must answer right away, without another frame to register it.
  auto* replacement = o.AddComponent<CircleCollider2D>();
  EXPECT_EQ(physics().OverlapPoint({0, 0}), replacement);
}

TEST_F(PhysicsQueryTest, BoundsFollowTheTransform) {
  BoxCollider2D* tile = Box("tile", {1, 2}, {2, 1});
  // A copy that does not follow the tile, so it is read again after the turn. The box spans 0 to 2
  // in x and 1.5 to 2.5 in y; turned by 90 degrees it is 1 wide and 2 high about the same centre.
  Bounds2D b = tile->bounds();
  EXPECT_NEAR(b.min.x, 0, 1e-5f);
  EXPECT_NEAR(b.max.y, 2.5f, 1e-5f);
  tile->transform().SetRotation(90);
  b = tile->bounds();
  EXPECT_NEAR(b.size().x, 1, 1e-5f);
  EXPECT_NEAR(b.size().y, 2, 1e-5f);
  EXPECT_NEAR(b.center().x, 1, 1e-5f);
}

// Candidates come from a tree of bounds; the answers must be those of a
// look at every collider as it is now: between steps, after moves, resizes,
// parent moves and removals, and in creation order.
TEST_F(PhysicsQueryTest, QueriesFollowEveryChangeWithoutAStep) {
  std::vector<BoxCollider2D*> grid;
  // Six columns by five rows: the tile at (x, y) has index x + 6y, so (2, 2) is b14, (1, 1) is b7
  // and (2, 1) is b8.
  for (int i = 0; i < 30; ++i) {
    grid.push_back(Box("b" + std::to_string(i), {static_cast<float>(i % 6), static_cast<float>(i / 6)}));
  }
  BoxCollider2D* late = Box("late", {2, 2}, {3, 3});  // created last, covers nine cells
  host.Frames(1);
  EXPECT_THAT(Names(physics().OverlapPointAll({2, 2})), ElementsAre("b14", "late"));
  EXPECT_EQ(physics().OverlapPoint({2, 2})->object().name, "b14");

  grid[14]->transform().SetPosition({40, 40, 0});  // moved, no physics step
  EXPECT_THAT(Names(physics().OverlapPointAll({2, 2})), ElementsAre("late"));
  EXPECT_THAT(Names(physics().OverlapPointAll({40, 40})), ElementsAre("b14"));

  Object* parent = host.Create("parent");
  grid[0]->object().SetParent(parent);
  parent->transform.SetPosition({-10, 0, 0});  // the collider moves with its parent
  EXPECT_THAT(Names(physics().OverlapPointAll({-10, 0})), ElementsAre("b0"));

  // Shrunk, "late" spans 1.75 to 2.25 and has to leave the answers for the cells around it.
  late->SetSize({0.5f, 0.5f});
  EXPECT_THAT(Names(physics().OverlapPointAll({1, 1})), ElementsAre("b7"));
  EXPECT_THAT(Names(physics().OverlapCircleAll({2, 2}, 0.1f)), ElementsAre("late"));

  host.engine().Destroy(&grid[7]->object());
  // Destruction waits for the end of the frame, whereas disabling below must show at once.
  host.Frames(1);
  EXPECT_THAT(physics().OverlapPointAll({1, 1}), IsEmpty());
  grid[8]->SetEnabled(false);
  EXPECT_THAT(physics().OverlapPointAll({2, 1}), IsEmpty());
}

}  // namespace
}  // namespace engine

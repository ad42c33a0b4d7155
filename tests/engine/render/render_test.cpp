/*
 * Tests materials, meshes and the drawing of whole frames. The first tests work on values alone:
 * which material a renderer draws with, how properties are kept, how outlines become triangles.
 * The frame tests build a small scene in a TestHost, let RenderWorld draw it into a 200 x 200
 * offscreen target and read single pixels back. Their pixel positions follow from the camera's
 * scale, so a change of orthographicSize or target size moves each expected coordinate.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

TEST(MaterialTest, EachRendererGetsItsOwnInstance) {
  TestHost host;
  auto shared = std::make_shared<Material>("Liquid");
  const PropertyId fill = Material::IdOf("_FillAmount");
  EXPECT_EQ(fill, Material::IdOf("_FillAmount")) << "ids are stable";
  shared->SetFloat(fill, 0.5f);

  auto* a = host.Create("a")->AddComponent<MeshRenderer>();
  auto* b = host.Create("b")->AddComponent<MeshRenderer>();
  // Both renderers hold the same pointer here. The call to material() on the next line is what
  // parts a from it, which is why b and the shared material still read 0.5 afterwards.
  a->sharedMaterial = b->sharedMaterial = shared;
  a->material().SetFloat(fill, 0.9f);

  EXPECT_FLOAT_EQ(a->drawnMaterial()->GetFloat(fill), 0.9f);
  EXPECT_FLOAT_EQ(b->drawnMaterial()->GetFloat(fill), 0.5f);
  EXPECT_FLOAT_EQ(shared->GetFloat(fill), 0.5f) << "the shared material is untouched";
  EXPECT_EQ(b->material().shader, "Liquid") << "an instance copies shader and properties";
}

// Writes in any order, repeated or new, land on their own property only.
TEST(MaterialTest, WritesInAnyOrderKeepOneValuePerProperty) {
  Material m;
  const PropertyId a = Material::IdOf("_A"), b = Material::IdOf("_B"), c = Material::IdOf("_C");
  const struct {
    PropertyId id;
    float value;
  } writes[] = {{a, 1}, {b, 2}, {c, 3}, {a, 4}, {b, 5}, {c, 6}, {c, 7}, {b, 8}, {a, 9}, {c, 10}, {a, 11}};
  // Zero stands for "not written yet", which works because the values written start at 1. Until a
  // property has its first write, the checks below expect the fallback of -1.
  float expected[3] = {};
  for (const auto& w : writes) {
    uint64_t before = m.stamp();
    m.SetFloat(w.id, w.value);
    // The stamp has to move on each write, since it is how a change to the properties can be
    // noticed without comparing them.
    EXPECT_NE(m.stamp(), before);
    expected[w.id == a ? 0 : w.id == b ? 1 : 2] = w.value;
    EXPECT_EQ(m.GetFloat(a, -1), expected[0] ? expected[0] : -1);
    EXPECT_EQ(m.GetFloat(b, -1), expected[1] ? expected[1] : -1);
    EXPECT_EQ(m.GetFloat(c, -1), expected[2] ? expected[2] : -1);
  }
  Material copy = m;
  copy.SetFloat(b, 12);
  EXPECT_EQ(copy.GetFloat(b), 12);
  EXPECT_EQ(m.GetFloat(b), 8) << "a copy writes its own properties";
}

TEST(MeshTest, TriangulatesConcaveOutlines) {
  // An L shape: area 3 in unit squares.
  auto m = Mesh::Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // An outline of n corners without holes splits into n - 2 triangles: 6 corners give 4 triangles,
  // or 12 indices.
  ASSERT_EQ(m->triangles.size(), 12u);
  float area = 0;
  for (size_t i = 0; i < m->triangles.size(); i += 3) {
    Vec2 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]], c = m->vertices[m->triangles[i + 2]];
    // Half the cross product of two sides is a triangle's area. Taking its absolute value makes
    // the sum independent of winding, and an overlap or a triangle across the notch would push the
    // sum above 3.
    area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  EXPECT_NEAR(area, 3, 1e-5);
  // The centre is that of the bounding box from (0, 0) to (2, 2), which here falls on the inner
  // corner of the L. An average of the six corners would give another point.
  EXPECT_EQ(m->boundsCenter(), (Vec2{1, 1}));
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
}

// Counts pixels that differ from the background.
int PaintedPixels(const std::vector<uint8_t>& rgb, Color background) {
  auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  int count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // A channel may be off by 2 before the pixel counts as painted, which leaves room for rounding
    // between the float colour and the stored byte.
    if (std::abs(rgb[i] - byte(background.r)) > 2 || std::abs(rgb[i + 1] - byte(background.g)) > 2 ||
        std::abs(rgb[i + 2] - byte(background.b)) > 2)
      ++count;
  }
  return count;
}

TEST(RenderTest, OffscreenFrameShowsMeshesAndLinesInOrder) {
  TestHost host({.seed = 1, .screenWidth = 200, .screenHeight = 200});
  Object* cam = host.Create("camera");
  cam->AddComponent<Camera>()->orthographicSize = 5;  // 20 px per unit

  auto red = std::make_shared<Material>();
  red->SetColor(Material::IdOf("_Color"), Color{1, 0, 0, 1});
  auto blue = std::make_shared<Material>();
  blue->SetColor(Material::IdOf("_Color"), Color{0, 0, 1, 1});
  Object* back = host.Create("back");
  // Back lies at z = 1 and is created first, front stays at z = 0. The depths are what the
  // covering check further down relies on.
  back->transform.SetPosition({0, 0, 1});
  back->AddComponent<MeshFilter>()->mesh = Mesh::Rect({4, 4});
  back->AddComponent<MeshRenderer>()->sharedMaterial = red;
  Object* front = host.Create("front");
  front->AddComponent<MeshFilter>()->mesh = Mesh::Rect({2, 2});
  front->AddComponent<MeshRenderer>()->sharedMaterial = blue;
  auto* line = host.Create("line")->AddComponent<LineRenderer>();
  line->points = {{-4, -4, 0}, {4, -4, 0}};
  line->startWidth = line->endWidth = 0.5f;

  auto target = RenderTarget::CreateOffscreen(200, 200);
  ASSERT_TRUE(target);
  auto& world = host.engine().Service<RenderWorld>();
  world.DrawFrame(*target);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(target->ReadRgb(rgb, w, h));
  ASSERT_EQ(w, 200);
  // The red square is 4 units wide, so 80 pixels at this scale, and covers 80 * 80 on its own. The
  // blue one lies within it and the line adds more, so the count must reach at least 6400.
  EXPECT_GT(PaintedPixels(rgb, world.background), 80 * 80 - 1) << "not blank";

  // The lambda looks into rgb at the time of the call, so after the second ReadRgb it gives the
  // new frame's pixels.
  auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; };
  EXPECT_EQ(at(100, 100)[2], 255) << "the nearer square covers the farther one";
  // Red spans x from 60 to 140 and blue from 80 to 120, so x = 65 lies on red alone. The line at y
  // = -4 lands 80 pixels below the middle, in row 180.
  EXPECT_EQ(at(65, 100)[0], 255) << "the farther square shows around it";
  EXPECT_GT(at(100, 180)[1], 200) << "the white line near the bottom (y down in pixels)";

  front->SetActive(false);
  world.DrawFrame(*target);
  ASSERT_TRUE(target->ReadRgb(rgb, w, h));
  EXPECT_EQ(at(100, 100)[0], 255) << "inactive objects are not drawn";
}

// A still renderer sends the triangles it kept, and one that only moved sends
// them shifted; any other change to what they were made from draws afresh.
TEST(RenderTest, KeptTrianglesFollowEveryChange) {
  TestHost host({.seed = 1, .screenWidth = 200, .screenHeight = 200});
  Object* cam = host.Create("camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5;  // 20 px per unit
  Object* parent = host.Create("parent");
  Object* square = host.Create("square", parent);
  auto* filter = square->AddComponent<MeshFilter>();
  filter->mesh = Mesh::Rect({2, 2});
  auto red = std::make_shared<Material>();
  red->SetColor(Material::IdOf("_Color"), Color{1, 0, 0, 1});
  auto* renderer = square->AddComponent<MeshRenderer>();
  renderer->sharedMaterial = red;

  auto target = RenderTarget::CreateOffscreen(200, 200);
  ASSERT_TRUE(target);
  auto& world = host.engine().Service<RenderWorld>();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // Each call draws a new frame before it reads the pixel. Two equal checks in a row therefore
  // compare a first drawing with a repeated one, and the order of the checks below is part of the
  // test.
  auto at = [&](int x, int y) {
    world.DrawFrame(*target);
    EXPECT_TRUE(target->ReadRgb(rgb, w, h));
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto background = at(5, 5);
  EXPECT_EQ(at(100, 100), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(100, 100), (std::array<int, 3>{255, 0, 0})) << "the kept triangles";

  // Three units at 20 pixels each move the middle of the square from x = 100 to x = 160. The
  // parent is moved, not the square, so the change has to be found through the hierarchy.
  parent->transform.SetPosition({3, 0, 0});
  EXPECT_EQ(at(100, 100), background) << "moved with its parent";
  EXPECT_EQ(at(160, 100), (std::array<int, 3>{255, 0, 0}));
  renderer->material().SetColor(Material::IdOf("_Color"), Color{0, 1, 0, 1});
  EXPECT_EQ(at(160, 100), (std::array<int, 3>{0, 255, 0})) << "its own material";
  renderer->material().SetColor(Material::IdOf("_Color"), Color{0, 0, 1, 1});
  EXPECT_EQ(at(160, 100), (std::array<int, 3>{0, 0, 255})) << "a property written";
  parent->alpha = 0.5f;
  EXPECT_LT(at(160, 100)[2], 200) << "faded with its parent";
  parent->alpha = 1;
  EXPECT_EQ(at(160, 100), (std::array<int, 3>{0, 0, 255}));
  // The 2 x 2 mesh reached rows 80 to 120, the 4 x 4 one reaches 60 to 140. Row 65 is painted only
  // if the new mesh is in use.
  filter->mesh = Mesh::Rect({4, 4});
  EXPECT_EQ(at(160, 65), (std::array<int, 3>{0, 0, 255})) << "another mesh";
  // At 10 pixels a unit the middle falls at x = 130 and the square covers 110 to 150, so x = 160
  // is background again.
  camera->orthographicSize = 10;
  EXPECT_EQ(at(160, 65), background) << "the camera zoomed out";
  EXPECT_EQ(at(130, 100), (std::array<int, 3>{0, 0, 255}));

  // 10 px a unit now; the 4 x 4 square covers 20 px either side of its middle.
  parent->transform.SetPosition({-3, 0, 0});
  EXPECT_EQ(at(130, 100), background) << "moved back";
  EXPECT_EQ(at(70, 100), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(87, 100), (std::array<int, 3>{0, 0, 255})) << "its right edge where it was drawn afresh";
  EXPECT_EQ(at(93, 100), background);
  parent->transform.SetRotation(45);
  // Half the diagonal is 2 * 1.414 units, about 28 pixels, so the turned corner reaches x = 98 in
  // the middle row. The point (87, 83) is 17 pixels off in both directions: inside the upright
  // square, but outside the turned one, where the two offsets may add up to 28 at most.
  EXPECT_EQ(at(96, 100), (std::array<int, 3>{0, 0, 255})) << "turned: a corner reaches past the old edge";
  EXPECT_EQ(at(87, 83), background) << "turned: the old corner is gone";
}

}  // namespace
}  // namespace engine

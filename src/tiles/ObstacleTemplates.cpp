/*
 * Registers the templates that glasses and layered obstacles are built from, along with their tile
 * kinds and params checks, and draws them from simple meshes. Glasses have a builder of their own;
 * the layered kinds are rows of one static table read by a shared builder. That builder hands the
 * tile a function that makes a single layer, which runs for the default layers and again when a
 * level asks for another number. Each layer carries the animation, sound and shards of its own
 * break. The registered functions keep references into the table, so its rows must stay where they
 * are.
 */
#include "tiles/ObstacleTemplates.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "effects/AnimatorFunctions.h"
#include "effects/DropletBurst.h"
#include "effects/FlatMaterial.h"
#include "effects/Liquid.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/JsonReader.h"
#include "level/assets/TileKind.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/ObstacleParams.h"
#include "tiles/ObstacleSounds.h"
#include "tiles/TileLevel.h"
#include "tiles/WardrobeTile.h"

namespace pourfall {
namespace {

using engine::AnimatorController;
using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Draw order: behind the bottles' liquid, the liquid, over it; layers from
// the core outwards, each over the one inside it.
constexpr int kGlassBackQueue = 3000;
constexpr int kGlassOutlineQueue = 3002;
constexpr int kMarksQueue = 3003;
constexpr int kCoreQueue = 3004;
// Layer i draws at kCoreQueue + 2 * i and the queue after it: with three layers the core takes
// 3004 and 3005, the middle ring 3006 and 3007, the outer ring 3008 and 3009. A drawing that used
// a third queue would mix with the layer outside it.
constexpr int kQueuesPerLayer = 2;  // a layer's body and its details

constexpr float kRing = 0.085f;  // width of one outer layer's ring, in cells
// BuildLayer takes the missing 0.1 once from each side length, however many cells it spans: one
// cell is drawn 0.9 wide, two cells 1.9.
constexpr float kEdge = 0.9f;    // a tile's drawn size within its cell

// Seconds of the animations.
constexpr float kGlassCollect = 0.4f;
constexpr float kBreak = 0.35f;

// The one place where a drawn part is made: a child object with its own mesh, and a flat material
// chosen by colour and queue. The position is relative to the parent, so parts move, scale and go
// with it.
Object* Shape(Object& parent, const char* name, std::shared_ptr<const Mesh> mesh, Color c, int queue, Vec3 at = {},
              float degrees = 0) {
  Object* o = parent.engine().CreateObject(name, &parent);
  o->transform.SetLocalPosition(at);
  if (degrees != 0) o->transform.SetLocalRotation(degrees);
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->sharedMaterial = FlatMaterial(c, queue);
  return o;
}

Object* Box(Object& parent, const char* name, Vec2 size, Color c, int queue, Vec3 at = {}, float degrees = 0) {
  return Shape(parent, name, Mesh::SharedRect(size), c, queue, at, degrees);
}

// A frame of four bars: `outer` is its outside size.
void Frame(Object& parent, Vec2 outer, float width, Color c, int queue) {
  // The bars' centre lines lie half a width inside the outer edge. With an outside of 0.9 and a
  // width of 0.085, hx is 0.45 - 0.0425 = 0.4075.
  const float hx = outer.x / 2 - width / 2, hy = outer.y / 2 - width / 2;
  Box(parent, "Top", {outer.x, width}, c, queue, {0, hy, 0});
  Box(parent, "Bottom", {outer.x, width}, c, queue, {0, -hy, 0});
  // The side bars stop short of the top and bottom ones, so the corners are not covered twice.
  Box(parent, "Left", {width, outer.y - 2 * width}, c, queue, {-hx, 0, 0});
  Box(parent, "Right", {width, outer.y - 2 * width}, c, queue, {hx, 0, 0});
}

// --- Glass ---------------------------------------------------------------------

std::shared_ptr<const AnimatorController> GlassController() {
  // Built on first use and then shared by the glasses. The Collect state ends in an event meant
  // for AnimatorFunctions, which is why BuildGlass adds that component beside the animator.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1).Loop();
    // A little lift as it brims over, then gone.
    c->AddState("Collect", kGlassCollect)
        .Scale("", {{0, {1, 1, 1}}, {0.15f, {1.15f, 1.15f, 1}}, {kGlassCollect, {0.2f, 0.2f, 1}}}, engine::Ease::In)
        .Alpha("", {{0.15f, 1}, {kGlassCollect, 0}})
        .Event(kGlassCollect, std::string(AnimatorFunctions::kSelfDestroyEvent));
    c->AddTransitionFromAny("Collect").OnTrigger("Collect");
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// A tumbler, wider at the rim, filling `size` of the cells.
std::vector<Vec2> Tumbler(Vec2 size, float inset) {
  // The base is 0.78 of the rim's width. For a 1 by 1 glass without inset the rim reaches 0.42 to
  // each side, the base about 0.33, and the height runs from -0.44 to 0.44. GlassPortionMarks
  // repeats these factors, so change both together.
  const float w = size.x * 0.42f - inset, h = size.y * 0.44f - inset;
  return {{-w * 0.78f, -h}, {w * 0.78f, -h}, {w, h}, {-w, h}};
}

// One mark per portion on the glass's side, so the portions still missing can be read.
class GlassPortionMarks : public engine::Component {
 public:
  Vec2 size{1, 1};

 protected:
  void OnCreate() override {
    // The capacity is read from the glass when the marks are created, so they follow the value it
    // holds then and not the template's default.
    const auto* glass = GetComponentInParent<GlassTile>();
    const int portions = glass ? std::max(glass->capacity, 1) : GlassTile::kDefaultCapacity;
    // The same 0.05 inset as the liquid's mesh, so the marks divide the height the liquid can fill
    // and not the whole glass.
    const float h = size.y * 0.44f - 0.05f;
    const float w = size.x * 0.42f - 0.05f;
    // Marks stand between portions, so there is one fewer than the capacity: four portions in a 1
    // by 1 glass give marks at y = -0.195, 0 and 0.195, and a capacity of 1 gives none.
    for (int i = 1; i < portions; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(portions);
      float y = -h + 2 * h * f;
      float x = w * (0.78f + 0.22f * f);  // along the slanted side
      // Moved in by 0.06 of the width while half a mark is 0.055, so its outer end stops just
      // inside the slanted side.
      Box(object(), "Mark", {0.11f * size.x, 0.022f}, Color{1, 1, 1, 0.85f}, kMarksQueue, {x - 0.06f * size.x, y, 0});
    }
  }
};

// Puts the glass together from back to front: a faint back, the liquid, the outline and the
// portion marks. The collider covers the full cells, though the drawn glass is smaller.
void BuildGlass(Object& root, Vec2 size, int capacity) {
  root.AddComponent<engine::BoxCollider2D>()->SetSize(size);
  root.AddComponent<engine::Animator>(GlassController());
  root.AddComponent<AnimatorFunctions>();
  auto* glass = root.AddComponent<GlassTile>();
  glass->capacity = capacity;
  glass->FlyToGoal = true;

  Shape(root, "Back", Mesh::Polygon(Tumbler(size, 0)), Color{0.85f, 0.95f, 1, 0.22f}, kGlassBackQueue);
  // One mesh serves both the filter and the Liquid component. It is inset so that the liquid stays
  // inside the glass's walls.
  auto liquidMesh = Mesh::Polygon(Tumbler(size, 0.05f));
  Object* liquid = root.engine().CreateObject("Liquid", &root);
  liquid->AddComponent<engine::MeshFilter>()->mesh = liquidMesh;
  auto* renderer = liquid->AddComponent<engine::MeshRenderer>();
  auto* l = liquid->AddComponent<Liquid>();
  l->meshRenderer = renderer;
  l->mesh = liquidMesh;
  l->SetFillAmount(0);
  // One material for the outlines of all glasses: a change made to it shows in each of them.
  static const auto outline = [] {
    auto m = std::make_shared<Material>("Glass");
    m->SetColor(Material::IdOf("_Color"), Color{1, 1, 1, 0.9f});
    m->SetFloat(Material::IdOf("_RenderQueue"), kGlassOutlineQueue);
    return m;
  }();
  Object* rim = root.engine().CreateObject("Glass", &root);
  rim->AddComponent<engine::MeshFilter>()->mesh = Mesh::Polygon(Tumbler(size, 0));
  rim->AddComponent<engine::MeshRenderer>()->sharedMaterial = outline;
  root.engine().CreateObject("Marks", &root)->AddComponent<GlassPortionMarks>()->size = size;
}

// --- Layered tiles ---------------------------------------------------------------

// Thrown bits of a broken layer, in its kind's colour.
class Shards : public engine::Component {
 public:
  const TileData* color = nullptr;

 protected:
  // Waits for OnStart because RegisterShards sets the colour and adds the DropletBurst only after
  // this component has been added.
  void OnStart() override {
    if (auto* burst = GetComponent<DropletBurst>()) burst->Play(color);
  }
};

std::shared_ptr<const AnimatorController> LayerController() {
  // One controller shared by the layers of every kind. The "Break" trigger must keep the name that
  // BuildLayer gives as animatorTriggerName, or a hit would not start the animation.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1).Loop();
    // Pops outwards and fades; where it is stays the follower's business.
    c->AddState("Break", kBreak)
        .Scale("", {{0, {1, 1, 1}}, {0.08f, {1.12f, 1.12f, 1}}, {kBreak, {1.3f, 1.3f, 1}}}, engine::Ease::Out)
        .Alpha("", {{0.08f, 1}, {kBreak, 0}})
        .Event(kBreak, "DestroySelfForAnimator");
    c->AddTransitionFromAny("Break").OnTrigger("Break");
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// How one kind looks and breaks.
struct LayerLook {
  const char* shards;  // template thrown when a layer breaks
  Color accent;        // the rings, lighter than the core so each reads apart, and the shards
  Color dark;          // ring details
  std::shared_ptr<const engine::AudioClip> ObstacleSounds::*sound;
  // May use only `queue` and `queue + 1`, the two queues set aside for a layer.
  void (*core)(Object& layer, Vec2 size, int queue);  // the innermost layer's drawing
};

Color Hex(unsigned rgb, float a = 1) { return Color::FromHex(rgb, a); }

void BoxCore(Object& o, Vec2 s, int q) {
  Shape(o, "Crate", Mesh::SharedRoundedRect(s, 0.05f), Hex(0x9C6B3C), q);
  Frame(o, s, 0.09f, Hex(0x6E4524), q + 1);
  // The brace runs from corner to corner, less 0.12 so that its ends stay within the crate: a 0.9
  // square has a diagonal of about 1.27 and gets a brace of 1.15. Its 45 degrees fit only a square
  // tile.
  float diagonal = std::sqrt(s.x * s.x + s.y * s.y) - 0.12f;
  Box(o, "Brace", {diagonal, 0.08f}, Hex(0x6E4524), q + 1, {}, 45);
}

void BrickCore(Object& o, Vec2 s, int q) {
  Shape(o, "Mortar", Mesh::SharedRoundedRect(s, 0.03f), Hex(0xD9CBB8), q);
  const int rows = 3;
  // Three rows need four gaps, counting those at the bottom and top. In a core 0.73 high that
  // leaves (0.73 - 0.14) / 3, about 0.197, for each row.
  const float gap = 0.035f, rowH = (s.y - gap * (rows + 1)) / rows;
  for (int r = 0; r < rows; ++r) {
    float y = -s.y / 2 + gap + rowH / 2 + static_cast<float>(r) * (rowH + gap);
    // Every other row starts half a brick in, as bricks are laid.
    const bool offset = r % 2 == 1;
    // Sized for the plain rows: two bricks and three gaps fill the width, so a core of 0.73 has
    // bricks of 0.3125.
    const float brickW = (s.x - gap * 3) / 2;
    if (!offset) {
      for (int b = 0; b < 2; ++b) {
        Box(o, "Brick", {brickW, rowH}, Hex(0xB5462E), q + 1, {(b == 0 ? -1 : 1) * (brickW + gap) / 2, y, 0});
      }
    } else {
      // A whole brick, two halves and four gaps must fill the same width: 0.3125 + 2 * 0.13875 + 4
      // * 0.035 = 0.73.
      float half = (brickW - gap) / 2;
      Box(o, "Brick", {brickW, rowH}, Hex(0xA33D28), q + 1, {0, y, 0});
      Box(o, "Brick", {half, rowH}, Hex(0xA33D28), q + 1, {-s.x / 2 + gap + half / 2, y, 0});
      Box(o, "Brick", {half, rowH}, Hex(0xA33D28), q + 1, {s.x / 2 - gap - half / 2, y, 0});
    }
  }
}

void GiftCore(Object& o, Vec2 s, int q) {
  // The wrap is 0.86 of the height and moved down by 0.07, so it reaches from the bottom edge to
  // 0.36 above the centre. The bow's knot sits at that height and its loops rise to the top edge
  // at 0.5.
  Shape(o, "Wrap", Mesh::SharedRoundedRect({s.x, s.y * 0.86f}, 0.05f), Hex(0xF2EEE6), q, {0, -s.y * 0.07f, 0});
  const Color gold = Hex(0xD9A514);
  Box(o, "RibbonV", {s.x * 0.2f, s.y * 0.86f}, gold, q + 1, {0, -s.y * 0.07f, 0});
  Box(o, "RibbonH", {s.x, s.y * 0.16f}, gold, q + 1, {0, -s.y * 0.07f, 0});
  // The bow: two loops on the lid.
  Shape(o, "BowL", Mesh::Polygon({{0, s.y * 0.36f}, {-s.x * 0.32f, s.y * 0.5f}, {-s.x * 0.32f, s.y * 0.24f}}), gold,
        q + 1);
  Shape(o, "BowR", Mesh::Polygon({{0, s.y * 0.36f}, {s.x * 0.32f, s.y * 0.5f}, {s.x * 0.32f, s.y * 0.24f}}), gold,
        q + 1);
}

void JarCore(Object& o, Vec2 s, int q) {
  Shape(o, "Body", Mesh::SharedRoundedRect({s.x * 0.86f, s.y * 0.78f}, s.x * 0.2f), Hex(0xC9DDE6, 0.9f), q,
        {0, -s.y * 0.1f, 0});
  // The neck overlaps the body slightly and runs up behind the lid, so no gap shows: in parts of
  // the height the body ends at 0.29, the neck spans 0.27 to 0.37 and the lid starts at 0.34.
  Box(o, "Neck", {s.x * 0.6f, s.y * 0.1f}, Hex(0xC9DDE6, 0.9f), q, {0, s.y * 0.32f, 0});
  Shape(o, "Lid", Mesh::SharedRoundedRect({s.x * 0.7f, s.y * 0.16f}, 0.03f), Hex(0x7A5230), q + 1, {0, s.y * 0.42f, 0});
  Shape(o, "Label", Mesh::SharedRoundedRect({s.x * 0.56f, s.y * 0.3f}, 0.03f), Hex(0xF2EEE6), q + 1,
        {0, -s.y * 0.12f, 0});
  Box(o, "Shine", {s.x * 0.07f, s.y * 0.44f}, Color{1, 1, 1, 0.8f}, q + 1, {-s.x * 0.32f, -s.y * 0.08f, 0});
}

void SafeCore(Object& o, Vec2 s, int q) {
  Shape(o, "Door", Mesh::SharedRoundedRect(s, 0.06f), Hex(0x8A9099), q);
  Frame(o, s, 0.06f, Hex(0x5E646C), q + 1);
  // Set left of the centre to leave room for the handle: the dial ends at 0.14 of the width and
  // the handle begins at 0.265.
  Shape(o, "Dial", Mesh::SharedCircle(s.x * 0.22f, 24), Hex(0x3E434A), q + 1, {-s.x * 0.08f, 0, 0});
  Shape(o, "Hub", Mesh::SharedCircle(s.x * 0.08f, 16), Hex(0xC7CCD2), q + 1, {-s.x * 0.08f, 0, 0});
  Box(o, "Handle", {s.x * 0.07f, s.y * 0.42f}, Hex(0x3E434A), q + 1, {s.x * 0.3f, 0, 0});
}

void WardrobeCore(Object& o, Vec2 s, int q) {
  Shape(o, "Cabinet", Mesh::SharedRoundedRect(s, 0.05f), Hex(0x5B3E2B), q);
  // Two compartments seen through the open front, where the content hangs.
  for (int i = 0; i < 2; ++i) {
    // Each compartment is 0.42 of the height and centred 0.23 from the middle, which leaves a
    // shelf of 0.04 of the height between them.
    float y = (i == 0 ? -1 : 1) * s.y * 0.23f;
    Box(o, "Inside", {s.x - 0.14f, s.y * 0.42f}, Hex(0x2E2018), q + 1, {0, y, 0});
  }
}

const ObstacleSounds& Sounds() { return ObstacleSounds::Get(); }

const TileData& ShardColor(Color c) {
  // The data is kept for the rest of the program, since Shards holds a plain pointer to it.
  // Colours are told apart by red, green and blue only; two that differ just in alpha share the
  // first one's entry.
  static std::map<std::tuple<float, float, float>, std::unique_ptr<TileData>> colors;
  auto& d = colors[{c.r, c.g, c.b}];
  if (!d) {
    d = std::make_unique<TileData>();
    d->LiquidColor = c;
    d->BottomColor = c;
  }
  return *d;
}

// One layer: the core for the innermost, else a ring around the layers
// inside it. Each carries its own break.
TileLevel* BuildLayer(Object& tile, int index, int count, Vec2 cells, const LayerLook& look) {
  Object* o = tile.engine().CreateObject("Layer" + std::to_string(index), &tile);
  const int queue = kCoreQueue + kQueuesPerLayer * index;
  // Layers shrink inwards by one ring per side. In a one-cell tile with three layers the insets
  // are 0, 0.085 and 0.17 from the outside in, giving outer sizes of 0.9, 0.73 and 0.56. The
  // middle ring's inner edge is then 0.73 - 0.17 = 0.56, exactly the core's size.
  const float inset = kRing * static_cast<float>(count - 1 - index);
  const Vec2 outer{cells.x - (1 - kEdge) - 2 * inset, cells.y - (1 - kEdge) - 2 * inset};
  if (index == 0) {
    look.core(*o, outer, queue);
  } else {
    Frame(*o, outer, kRing, look.accent, queue);
    // A dark seam on its inner edge, so rings side by side still count apart.
    constexpr float kSeam = 0.018f;
    // The seam lies within the ring: its outside is two seam widths larger than the ring's
    // opening, so its own inner edge meets that opening.
    Frame(*o, {outer.x - 2 * kRing + 2 * kSeam, outer.y - 2 * kRing + 2 * kSeam}, kSeam, look.dark, queue + 1);
    // Studs at the corners, so a ring reads as a layer, not a shadow.
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        Shape(*o, "Stud", Mesh::SharedCircle(kRing * 0.3f, 10), look.dark, queue + 1,
              {sx * (outer.x - kRing) / 2, sy * (outer.y - kRing) / 2, 0});
      }
    }
  }
  // From here on the layer is given what its break needs, so that the tile only has to call
  // DestroySequence on it.
  auto* level = o->AddComponent<TileLevel>();
  level->animate = true;
  level->animator = o->AddComponent<engine::Animator>(LayerController());
  level->animatorTriggerName = "Break";
  level->spawn = true;
  // The name must be one that RegisterShards has registered; both take it from the same LayerLook.
  level->toSpawn.push_back({look.shards, {0, 0, -0.5f}, 0});
  level->playAudio = true;
  AudioData sound;
  // The look names a member of ObstacleSounds, not a clip, so the sounds are fetched only when a
  // layer is built and not when the table is made.
  sound.audioClip = Sounds().*look.sound;
  sound.pitchVariation = 0.06f;
  level->audioList.push_back(sound);
  return level;
}

// One row of the table behind a layered tile. The template, the tile kind and the params check are
// all made from it, so the defaults a level is checked against are those the tile is built with.
struct LayeredKind {
  const char* name;
  TileKindId id;
  // Width and height in whole cells: registration casts them to int, which would drop a fraction.
  Vec2 cells;
  bool isStatic;
  int layers;     // authored by default
  int maxLayers;  // the most its rings can show
  LayerLook look;
};

// Sets up the parts that the layered kinds share. T must offer MultiLevelTile's fields and
// RebuildLayers.
template <class T>
void BuildLayered(Object& root, const LayeredKind& kind) {
  root.AddComponent<engine::BoxCollider2D>()->SetSize(kind.cells);
  auto* tile = root.AddComponent<T>();
  tile->isStatic = kind.isStatic;
  tile->FlyToGoal = true;
  tile->maxLayers = kind.maxLayers;
  const LayerLook look = kind.look;
  const Vec2 cells = kind.cells;
  // Copies the look and size, because the tile keeps this function and calls it again when a level
  // gives another "layers" value. A brick tile asked for three layers instead of two is rebuilt
  // whole, and its core shrinks from 0.73 to 0.56.
  tile->buildLayer = [look, cells](Object& t, int index, int count) {
    return BuildLayer(t, index, count, cells, look);
  };
  // Must come after buildLayer is set: without a builder RebuildLayers returns at once and the
  // tile would have no layers.
  tile->RebuildLayers(kind.layers);
  // Equal to the number of layers, so OnCreate takes none away unless a level's params lower it.
  tile->startingHealth = static_cast<uint32_t>(kind.layers);
}

// The wardrobe's content, in its compartments, over the cabinet's inside.
constexpr int kContentQueue = kCoreQueue + 2;

// Drawn around its own origin, 0.54 wide and 0.4 high. That just fits the width of the narrowest
// cabinet, 0.56 when the wardrobe has three layers.
void BuildShirt(Object& root) {
  Shape(root, "Shirt",
        Mesh::Polygon({{-0.12f, -0.2f},
                       {0.12f, -0.2f},
                       {0.12f, 0.06f},
                       {0.22f, 0.0f},
                       {0.27f, 0.1f},
                       {0.1f, 0.2f},
                       {-0.1f, 0.2f},
                       {-0.27f, 0.1f},
                       {-0.22f, 0.0f},
                       {-0.12f, 0.06f}}),
        Hex(0xF2EEE6), kContentQueue);
}

// The crown starts at -0.1, the brim's centre line, so the two overlap and read as one piece.
void BuildHat(Object& root) {
  Shape(root, "Brim", Mesh::SharedRoundedRect({0.5f, 0.07f}, 0.03f), Hex(0xD9A514), kContentQueue, {0, -0.1f, 0});
  Shape(root, "Crown", Mesh::SharedRoundedRect({0.3f, 0.24f}, 0.1f), Hex(0xD9A514), kContentQueue, {0, 0.02f, 0});
}

void BuildWardrobe(Object& root, const LayeredKind& kind) {
  BuildLayered<WardrobeTile>(root, kind);
  auto* wardrobe = root.GetComponent<WardrobeTile>();
  // The points hang on the tile and not on a layer, so they survive a rebuild of the layers. Their
  // height is fixed while the compartments scale with the core, but 0.42 falls inside a
  // compartment for one, two or three layers: with two, the upper one spans about 0.03 to 0.76.
  for (float y : {-0.42f, 0.42f}) {
    Object* point = root.engine().CreateObject("ContentPoint", &root);
    point->transform.SetLocalPosition({0, y, 0});
    wardrobe->contentPrefabPoints.emplace_back(point);
  }
}

const std::vector<LayeredKind>& LayeredKinds() {
  // Static because the functions registered below hold references to these rows. Each row's
  // default number of layers must lie between 1 and its maxLayers.
  static const std::vector<LayeredKind> kinds = {
      {"Box",
       TileKindId::BoxTile,
       {1, 1},
       false,
       3,
       3,
       {"BoxShards", Hex(0xD09A5E), Hex(0x5A3A1E), &ObstacleSounds::boxBreak, BoxCore}},
      {"Brick",
       TileKindId::BrickTile,
       {1, 1},
       false,
       2,
       3,
       {"BrickShards", Hex(0xE07A5A), Hex(0x6E2A1B), &ObstacleSounds::brickBreak, BrickCore}},
      {"Gift",
       TileKindId::GiftTile,
       {1, 1},
       false,
       1,
       3,
       {"GiftShards", Hex(0xD9A514), Hex(0x8C6A0C), &ObstacleSounds::giftBreak, GiftCore}},
      {"Jar",
       TileKindId::JarTile,
       {1, 1},
       false,
       2,
       3,
       {"JarShards", Hex(0xC9DDE6), Hex(0x7A5230), &ObstacleSounds::jarBreak, JarCore}},
      {"Safe",
       TileKindId::SafeTile,
       {1, 1},
       false,
       3,
       3,
       {"SafeShards", Hex(0xC3C9D0), Hex(0x3E434A), &ObstacleSounds::safeBreak, SafeCore}},
      {"Wardrobe",
       TileKindId::WardrobeTile,
       {1, 2},
       true,
       2,
       3,
       {"WardrobeShards", Hex(0xB08250), Hex(0x3A2618), &ObstacleSounds::wardrobeBreak, WardrobeCore}},
  };
  return kinds;
}

void RegisterShards(const char* name, Color color) {
  engine::Templates::Register({name, [color](Object& root) {
                                 // The pointer stays valid after the shards are gone, as
                                 // ShardColor owns the data.
                                 root.AddComponent<Shards>()->color = &ShardColor(color);
                                 auto* burst = root.AddComponent<DropletBurst>();
                                 burst->dropletRadius = 0.07f;
                               }});
}

// The name ties the template, the tile kind and the params check together, so all three must be
// given the same one. The size and capacity are copied into the functions.
void RegisterGlass(const char* name, Vec2 cells, int capacity) {
  engine::Templates::Register({name, [cells, capacity](Object& root) { BuildGlass(root, cells, capacity); }});
  TileKind kind{name, TileKindId::GlassTile, static_cast<int>(cells.x), static_cast<int>(cells.y), false, {"capacity"}};
  RegisterTileKind(std::move(kind));
  // The values read are dropped here; the call is made for the problems the reader reports. The
  // template's capacity serves as the default, as it does for the tile.
  RegisterTileParamsCheck(name, [capacity](ObjectReader& r) { ReadGlassParams(r, capacity); });
}

}  // namespace

// Registers everything a level can name from this family: two glasses, the layered kinds with
// their shards, and the wardrobe's contents.
void RegisterObstacleTemplates() {
  RegisterGlass("Glass", {1, 1}, GlassTile::kDefaultCapacity);
  RegisterGlass("BigGlass", {2, 2}, 12);

  for (const LayeredKind& kind : LayeredKinds()) {
    const bool wardrobe = kind.id == TileKindId::WardrobeTile;
    // Runs for each tile built, long after this loop has ended; `kind` refers to a row of the
    // static table, not to a copy local to the loop.
    engine::Templates::Register({kind.name, [&kind, wardrobe](Object& root) {
                                   if (wardrobe) return BuildWardrobe(root, kind);
                                   switch (kind.id) {
                                     case TileKindId::BoxTile: return BuildLayered<BoxTile>(root, kind);
                                     case TileKindId::BrickTile: return BuildLayered<BrickTile>(root, kind);
                                     case TileKindId::GiftTile: return BuildLayered<GiftTile>(root, kind);
                                     case TileKindId::JarTile: return BuildLayered<JarTile>(root, kind);
                                     // Stands for the safe, but also catches any row without a
                                     // case of its own: a new kind needs a case here, or it would
                                     // be built as a SafeTile.
                                     default: return BuildLayered<SafeTile>(root, kind);
                                   }
                                 }});
    // The shards take the accent, so they match the rings even when the core is the layer that
    // breaks.
    RegisterShards(kind.look.shards, kind.look.accent);
    TileKind tileKind{kind.name,
                      kind.id,
                      static_cast<int>(kind.cells.x),
                      static_cast<int>(kind.cells.y),
                      kind.isStatic,
                      {"layers", "startingHealth"}};
    // This list names the params of the kind, and the check below reads the same ones, so a new
    // param belongs in both places.
    if (wardrobe) tileKind.params.push_back("content");
    RegisterTileKind(std::move(tileKind));
    RegisterTileParamsCheck(kind.name, [&kind, wardrobe](ObjectReader& r) {
      ReadLayerParams(r, kind.layers, kind.maxLayers);
      if (wardrobe) ReadWardrobeContent(r, WardrobeTile::kDefaultContent);
    });
  }
  // These two names are the entries of kWardrobeContents; a further content needs a template here
  // and an entry there.
  engine::Templates::Register({"WardrobeShirt", BuildShirt});
  engine::Templates::Register({"WardrobeHat", BuildHat});
}

}  // namespace pourfall

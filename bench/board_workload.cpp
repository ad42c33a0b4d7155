// The reference board workload: 81 bottles on a 9 x 9 grid with soft-body
// containers on springs, fill animation, timed routines, pushes and refills,
// run headless at 1/60 s for 3,600 frames with a fixed seed. Only the engine
// is used, no game rules, so the figures compare engine releases.
//
//   board_workload                  runs every variant in child processes and prints the figures
//   board_workload --child VARIANT  runs one variant and prints one line of figures (used by the above)
// Variants: full, idle (bottles only: no routines, pushes or refills), nobodies
// (no container bodies or springs).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "JellyRig.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kGrid = 9;
constexpr int kFrames = 3600;
// Left out of the frame figures, which leaves 3,540 of the 3,600 frames.
constexpr int kWarmupFrames = 60;
constexpr double kStep = 1.0 / 60.0;
constexpr int kRoutines = 50;
constexpr int kRefillsPerRound = 9;

// The defaults are the full variant; RunChild switches one flag off for each of the others.
struct Variant {
  bool activity = true;  // routines, pushes and refills
  bool bodies = true;    // containers and springs
};

const PropertyId kFill = Material::IdOf("_FillAmount");

// Eases its displayed fill towards the target and hands it to its material.
class BenchBottle : public Component {
 public:
  float displayed = 0;
  float target = 0;

 protected:
  void OnCreate() override {
    // The renderer has to be on the object already, so BottleTemplate adds it before this
    // component.
    renderer_ = GetComponent<MeshRenderer>();
    target = Rng().Range(0.15f, 0.65f);
  }
  void OnUpdate() override {
    // A delta time of 1/60 s gives a step of 0.25: from 0 towards 0.6 the fill shows 0.15, then
    // 0.2625. The cap at 1 stops a frame longer than 1/15 s from overshooting.
    float step = std::min(GameTime().deltaTime() * 15.0f, 1.0f);
    displayed = std::min(displayed + (target - displayed) * step, 1.0f);
    renderer_->material().SetFloat(kFill, displayed);
  }

 private:
  MeshRenderer* renderer_ = nullptr;
};

Template BottleTemplate(Variant v) {
  // Static, so every bottle made in this process is given the same shared material.
  static const auto material = std::make_shared<Material>("Liquid");
  return {"Bottle", [v](Object& root) {
            root.AddComponent<MeshRenderer>()->sharedMaterial = material;
            root.AddComponent<BoxCollider2D>();
            root.AddComponent<BenchBottle>();
            if (v.bodies) bench::AddJellyRig(root);
          }};
}

// Cells are one unit apart, row by row, with the grid centred on the origin: cell 0 is at (-4,
// -4), 40 at (0, 0) and 80 at (4, 4).
Vec3 CellCentre(int cell) {
  return {static_cast<float>(cell % kGrid - kGrid / 2), static_cast<float>(cell / kGrid - kGrid / 2), 0};
}

class Workload : public Component {
 public:
  explicit Workload(Variant v) : variant_(v), template_(BottleTemplate(v)) {}

 protected:
  void OnCreate() override {
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
      // Filled in cell order, so an index into grid_ is also the cell number that CellCentre
      // takes.
      grid_.emplace_back(engine().Instantiate(template_, CellCentre(cell))->GetComponent<BenchBottle>());
    }
  }
  void OnStart() override {
    if (!variant_.activity) return;
    for (int i = 0; i < kRoutines; ++i) StartRoutine(Retarget());
    StartRoutine(Pushes());
    StartRoutine(Refills());
  }

 private:
  Routine Retarget() {
    for (;;) {
      co_await Wait(Rng().Range(0.1f, 1.0f));
      // The cell is drawn after the wait and its bottle looked up afresh, so no bottle is held
      // across a refill.
      if (BenchBottle* b = grid_[Rng().Range(kGrid * kGrid)].get()) b->target = Rng().Range(0.15f, 0.65f);
    }
  }

  // Pushes the containers near a random cell outwards. Without bodies the query finds no
  // containers, so that variant still pays for the query but applies no impulses.
  Routine Pushes() {
    const LayerMask containers = 1u << Layers::kIgnoreRaycast;
    for (;;) {
      co_await Wait(0.5f);
      Vec2 point = CellCentre(Rng().Range(kGrid * kGrid)).xy();
      engine().physics().OverlapCircleAll(point, 3, hits_, containers);
      for (Collider2D* c : hits_) {
        Rigidbody2D* body = c->attachedRigidbody();
        if (!body) continue;
        Vec2 away = body->position() - point;
        float distance = away.Length();
        // A container right on the point has no direction to be pushed in, and the division below
        // would be by almost zero.
        if (distance < 0.00001f) continue;
        // The unit direction times 1/distance: an impulse of 0.5 at a distance of 2, and of 2 at a
        // distance of 0.5.
        body->AddImpulse(away / distance * (1 / distance));
      }
    }
  }

  Routine Refills() {
    std::vector<int> cells(kGrid * kGrid);
    for (;;) {
      co_await Wait(2);
      for (int i = 0; i < kGrid * kGrid; ++i) cells[i] = i;
      for (int i = 0; i < kRefillsPerRound; ++i) {
        // The first steps of a shuffle: place i takes a random cell from those not yet chosen, out
        // of 81 for the first and 73 for the ninth. The nine cells are therefore distinct, and no
        // bottle is replaced twice in a round.
        std::swap(cells[i], cells[i + Rng().Range(kGrid * kGrid - i)]);
        int cell = cells[i];
        if (BenchBottle* old = grid_[cell].get()) engine().Destroy(&old->object());
        grid_[cell] = engine().Instantiate(template_, CellCentre(cell))->GetComponent<BenchBottle>();
      }
    }
  }

  Variant variant_;
  Template template_;
  std::vector<Ref<BenchBottle>> grid_;
  std::vector<Collider2D*> hits_;
};

// Nearest rank on a sorted copy: the median of 5 values is the third, and of 4 values the second,
// with no averaging. The list must not be empty, as the index would wrap round.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

// One run of one variant in this process; `firstFrameFd` hears a byte after the first frame.
int RunChild(const std::string& name, int firstFrameFd) {
  Variant v;
  if (name == "idle") {
    v.activity = false;
  } else if (name == "nobodies") {
    v.bodies = false;
  } else if (name != "full") {
    std::fprintf(stderr, "unknown variant %s\n", name.c_str());
    return 2;
  }

  EngineOptions options;
  options.seed = 20260101;
  Engine e(options);
  e.physics().SetGravity({0, -9.8f});
  // Containers collide with nothing, each other included; only their springs and the pushes move
  // them.
  for (int layer = 0; layer < Layers::kCount; ++layer)
    e.physics().SetLayerCollision(Layers::kIgnoreRaycast, layer, false);
  e.CreateObject("workload")->AddComponent<Workload>(v);

  std::vector<double> frameMicros;
  frameMicros.reserve(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    auto start = Clock::now();
    // The step is fixed whatever the frame really took, so slow hardware plays the same game time
    // and differs only in the figures.
    e.RunFrame(kStep);
    frameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    // Sent after the frame's time is recorded, so the write is in no frame's figure. The
    // descriptor is -1 when nobody is listening.
    if (f == 0 && firstFrameFd >= 0) {
      char byte = 'F';
      if (write(firstFrameFd, &byte, 1) != 1) return 1;
      close(firstFrameFd);
    }
  }

  std::vector<double> measured(frameMicros.begin() + kWarmupFrames, frameMicros.end());
  rusage usage{};
  // Covers the whole process, so the CPU time includes setup and the warm-up frames that the
  // percentiles leave out.
  getrusage(RUSAGE_SELF, &usage);
  double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // RunOnce reads these seven fields back by position, so the order and types here must match its
  // sscanf.
  std::printf("%s %.2f %.2f %.2f %.4f %ld %zu\n", name.c_str(), Percentile(measured, 0.5), Percentile(measured, 0.95),
              *std::max_element(measured.begin(), measured.end()), cpu, usage.ru_maxrss, e.objectCount());
  return 0;
}

struct Result {
  double median = 0, p95 = 0, max = 0, cpu = 0, startupMs = 0;
  long rssKb = 0;
  size_t objects = 0;
};

// Runs one variant in a fresh process, timing its start to its first frame.
bool RunOnce(const char* self, const std::string& variant, Result& r) {
  int frameSignal[2], output[2];
  if (pipe(frameSignal) != 0 || pipe(output) != 0) return false;
  auto started = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(frameSignal[0]);
    close(output[0]);
    dup2(output[1], STDOUT_FILENO);
    // The descriptor stays open across execl because pipe sets no close-on-exec flag, so its
    // number is all the child needs.
    std::string fd = std::to_string(frameSignal[1]);
    execl(self, self, "--child", variant.c_str(), "--signal", fd.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; the status makes the parent report a failed run.
    _exit(127);
  }
  // With its own write ends open, the parent would wait for ever on a child that died before its
  // first frame, and would never see the output end.
  close(frameSignal[1]);
  close(output[1]);
  char byte = 0;
  if (read(frameSignal[0], &byte, 1) == 1) {
    r.startupMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  }
  close(frameSignal[0]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  char name[32];
  return std::sscanf(text.c_str(), "%31s %lf %lf %lf %lf %ld %zu", name, &r.median, &r.p95, &r.max, &r.cpu, &r.rssKb,
                     &r.objects) == 7;
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    int fd = argc >= 5 && std::strcmp(argv[3], "--signal") == 0 ? std::atoi(argv[4]) : -1;
    return RunChild(argv[2], fd);
  }
  // Five runs by default; a count below 1, or text that atoi reads as 0, becomes 1, so the medians
  // have a value to work on.
  int runs = argc >= 3 && std::strcmp(argv[1], "--runs") == 0 ? std::max(1, std::atoi(argv[2])) : 5;

  std::printf(
      "reference board workload: %d frames of 1/60 s (%.0f s of game time), frames %d-%d measured, "
      "medians of %d runs\n",
      kFrames, kFrames * kStep, kWarmupFrames + 1, kFrames, runs);
  std::printf("%-9s %12s %12s %12s %10s %12s %12s %10s\n", "variant", "median us", "p95 us", "max us", "cpu s",
              "game/cpu", "start ms", "peak MB");
  for (const char* variant : {"full", "idle", "nobodies"}) {
    std::vector<double> median, p95, max, cpu, startup, rss;
    for (int i = 0; i < runs; ++i) {
      Result r;
      if (!RunOnce("/proc/self/exe", variant, r)) {
        std::fprintf(stderr, "variant %s failed\n", variant);
        return 1;
      }
      median.push_back(r.median);
      p95.push_back(r.p95);
      max.push_back(r.max);
      cpu.push_back(r.cpu);
      startup.push_back(r.startupMs);
      rss.push_back(static_cast<double>(r.rssKb) / 1024.0);
    }
    // The speed printed is game time over CPU time: 60 s of game in 0.5 s of CPU shows as 120x.
    double cpuMedian = Median(cpu);
    std::printf("%-9s %12.2f %12.2f %12.2f %10.3f %11.0fx %12.2f %10.1f\n", variant, Median(median), Median(p95),
                Median(max), cpuMedian, kFrames * kStep / cpuMedian, Median(startup), Median(rss));
  }
  return 0;
}

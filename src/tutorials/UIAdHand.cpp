/*
 * Places the hand under the pointer and tells the animator whether it is pressed; without a camera
 * or an animator that half is skipped.
 */
#include "tutorials/UIAdHand.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace pourfall {

void UIAdHand::OnCreate() {
  _camera = engine().mainCamera();
  _animator = GetComponent<engine::Animator>();
}

void UIAdHand::OnUpdate() {
  const engine::Input& input = engine().input();
  const engine::Vec2 pointer = input.pointerPosition();
  if (_camera) {
    const float cameraZ = _camera->transform().position().z;
    engine::Vec3 world = _camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    // Replaces the depth so the hand keeps a fixed distance along z: a camera at z -10 puts it at
    // z 0.
    world.z = cameraZ + kDistanceFromCamera;
    transform().SetPosition(world);
  }
  if (_animator) _animator->SetBool("isClicking", input.pointerHeld() || input.pointerDown());
}

}  // namespace pourfall

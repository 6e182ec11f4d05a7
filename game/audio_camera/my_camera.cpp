// Placeholder bodies: replaced by the real behaviour.
#include "game/audio_camera/my_camera.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MyCamera, 0);
void MyCamera::Fields(engine::FieldVisitor& /*f*/) {}
void MyCamera::Start() {}
void MyCamera::Update() {}
void MyCamera::FixMainCamera() {}
void MyCamera::TurnGrainOn(bool /*t*/) {}
void MyCamera::CameraGrainWork(int /*grainStatus*/) {}

}  // namespace game

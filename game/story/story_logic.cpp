// Placeholder bodies: replaced by the real behaviour.
#include "game/story/story_logic.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StoryLogic, 0);
void StoryLogic::Fields(engine::FieldVisitor& /*f*/) {}
void StoryLogic::Awake() {}
void StoryLogic::Start() {}
void StoryLogic::Update() {}
engine::Sequence StoryLogic::BeginTheScript() { co_return; }
void StoryLogic::CheckForStoryInteractions1(int /*i*/) {}
void StoryLogic::CheckForStoryInteractions2(int /*i*/) {}
engine::Sequence StoryLogic::StopByTheDoor() { co_return; }
engine::Sequence StoryLogic::OffBench() { co_return; }
engine::Sequence StoryLogic::ILoveSnow() { co_return; }
engine::Sequence StoryLogic::ThrowASnowball() { co_return; }
engine::Sequence StoryLogic::BeforeSwings() { co_return; }
engine::Sequence StoryLogic::BeforeSwings2() { co_return; }
engine::Sequence StoryLogic::Swings() { co_return; }
engine::Sequence StoryLogic::FinishingSwingsConversation() { co_return; }
engine::Sequence StoryLogic::GetOffSwings() { co_return; }
engine::Sequence StoryLogic::ChillyHands1() { co_return; }
engine::Sequence StoryLogic::ChillyHands2() { co_return; }
engine::Sequence StoryLogic::ChillyHands3() { co_return; }
engine::Sequence StoryLogic::AskAboutFriends1() { co_return; }
engine::Sequence StoryLogic::AskAboutFriends2() { co_return; }
engine::Sequence StoryLogic::StopByWindow() { co_return; }
engine::Sequence StoryLogic::HoldHands() { co_return; }
engine::Sequence StoryLogic::FromHeadToToe() { co_return; }

}  // namespace game

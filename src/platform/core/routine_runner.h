#pragma once
// The routines of one scene, resumed by the engine in the frame's routine
// phase and at the end of the frame. Game code starts routines through
// Component::startRoutine.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vl {

class Component;
class GameObject;

class RoutineRunner {
 public:
  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  // Routines of every component on `object` or below it.
  void stopAllBelow(const GameObject& object);
  void clear();

  // Engine phases.
  void resumeTimed(double now, std::uint64_t frame);
  void resumeEndOfFrame();
  // Drops finished routines and those whose component is gone.
  void sweep();

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    RoutineId id;
    Ref<Component> owner;
    Routine routine;
    RoutineWait* wait;
    bool stopped = false;
  };
  void resume(Entry& e);

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int resuming_ = 0;  // >0 while a phase walks the entries: stops only mark
};

}  // namespace vl

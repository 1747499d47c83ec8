// Moves its object along a waypoint path at a steady speed, facing along the path.
//
// It starts as soon as it has a path: first to waypoint 0 from wherever the object
// stands, then on from waypoint to waypoint. It runs in FixedUpdate, so it moves in
// scaled time and holds still while the game is paused. A traffic car carries a
// kinematic rigid body: moved by its follower, it sets off sensors and the player's car
// collides with it.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/waypoint_path.h"

namespace engine {

class PathFollower : public Behaviour {
  LIMO_COMPONENT(PathFollower, Behaviour);

 public:
  /// The path to follow; setting another path starts over at its waypoint 0.
  Ref<WaypointPath> path;
  /// Metres per second of scaled time.
  float speed = 10.0f;
  /// At the end of an open path: true starts over from waypoint 0 (placed there at once,
  /// then on along the path), false stops at the last waypoint. A closed path has no end.
  bool loop = true;
  /// Degrees per second the object turns towards the path; 0 faces along it at once.
  float turnSpeed = 0.0f;

  /// Holds the object where it is.
  void Pause() { paused_ = true; }
  /// Goes on from where it was held.
  void Resume() { paused_ = false; }
  /// Follows `path` from where the object stands on to its waypoint `waypoint` (wrapped
  /// into range), instead of to waypoint 0: for an object placed part-way along it.
  void FollowFrom(int waypoint);
  /// Physics steps per move: at 1 (as made) the object moves every step; at n it moves
  /// every n-th step by n steps' worth, the same way along the path in coarser moves,
  /// for an object no camera shows. Set back to 1 it makes up the steps it owes at its
  /// next step.
  void SetStride(int steps) { stride_ = steps > 1 ? steps : 1; }
  int stride() const { return stride_; }
  bool paused() const { return paused_; }
  /// Stopped at the end of an open path.
  bool finished() const { return finished_; }
  /// Index of the waypoint being driven to.
  int targetWaypoint() const { return target_; }

  void FixedUpdate() override;

 private:
  /// True when something other than this follower moved, turned or re-parented its
  /// object or what carries it, or moved the path (whose PlacementStamp() is
  /// `pathStamp`), since the follower last placed it.
  bool DisturbedSincePlaced(std::uint64_t pathStamp) const;
  /// World position of waypoint `target_` of `p`, whose PlacementStamp() is `pathStamp`.
  Vec3 Goal(const WaypointPath& p, std::uint64_t pathStamp);
  /// Notes that the follower has just placed its object (at `placed_`).
  void Place();

  /// The path the current progress belongs to.
  Ref<WaypointPath> following_;
  int target_ = 0;
  // The waypoint the object was last turned to face fully (-1: none, or turning still):
  // heading straight for a point never changes the direction to it, so until the target
  // changes or something else moves the object it keeps its facing without working it out.
  int facing_ = -1;
  // Transform::ChangeClock() and the hierarchy clock right after the follower last placed
  // its object.
  std::uint64_t placedStamp_ = 0;
  std::uint64_t placedHierarchy_ = 0;
  // The world position the follower last gave its object; true once it has placed it.
  Vec3 placed_;
  bool placedKnown_ = false;
  // Waypoint `goalIndex_` of a path of `goalCount_` waypoints stands at `goal_` while the
  // path's PlacementStamp() is `goalStamp_` (the path asked for it costs a walk up its
  // parents and a look at its waypoints each time).
  Vec3 goal_;
  int goalIndex_ = 0;
  int goalCount_ = 0;
  std::uint64_t goalStamp_ = 0;
  bool goalKnown_ = false;
  bool paused_ = false;
  bool finished_ = false;
  int stride_ = 1;
  // Steps since the last move (below stride_).
  int owed_ = 0;
};

}  // namespace engine

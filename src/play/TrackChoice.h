#pragma once
// Which track a level number plays. The level controller and the level map's pictures share this
// one rule, so a card always shows the track its level will play.
namespace holdrun {

class TrackChoice {
  public:
    // The index into a list of `count` entries (0 lies outside the cycle) for level `trueLevel`,
    // whose cycled index is `cycledIndex` while the level is in the first pass. Past the pass the
    // index is drawn from 1 .. count - 2 with the level number as the seed, so a level always gets
    // the same one; with two entries that range is empty and the one track of the cycle is played.
    static int ForLevel(int trueLevel, int cycledIndex, int count);
    // Whether `trueLevel` lies past the first pass through a list of `count` entries.
    static bool PastFirstPass(int trueLevel, int count) { return count > 0 && trueLevel >= count; }
};

}  // namespace holdrun

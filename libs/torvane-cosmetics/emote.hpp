// Emotes: the check that makes an emote record playable, and its playback
// (one track's value at a time, the blend weight, the posed body).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-cosmetics/model.hpp"
#include "torvane-cosmetics/records.hpp"

namespace torvane_cosmetics {

struct TrackTarget {
    enum class Kind : std::uint8_t { Root, Body, Prop };
    Kind kind = Kind::Root;
    Bone bone = Bone::Head;  // Body
    std::string prop;        // Prop: the part's name as written
    bool operator==(const TrackTarget&) const = default;
};

struct EmoteKey {
    float t = 0;
    Vec3 offset{0, 0, 0};    // pixels
    Vec3 rotation{0, 0, 0};  // radians
    float scale = 1;
    Ease ease = Ease::Smooth;
};

struct EmoteTrack {
    TrackTarget target;
    std::vector<EmoteKey> keys;  // 1 to 32, t strictly rising
};

struct Emote {
    std::vector<EmoteTrack> tracks;
    float length = 0;  // ticks, 4 to 200
    float blend = 0;
    bool loop = false;
};

// head, body, right_arm, left_arm, right_leg, left_leg.
using BodyPose = std::array<Transform, 6>;
inline constexpr std::array<std::string_view, 6> body_part_names = {"head",     "body",      "right_arm",
                                                                    "left_arm", "right_leg", "left_leg"};
std::size_t body_index(Bone bone);

// `part_names`: every part of the item at any depth, for props.
Checked<Emote> check_emote(EmoteFile emote, const std::vector<std::string>& part_names);

struct Sample {
    Vec3 offset{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    float scale = 1;
};
Sample sample_track(const EmoteTrack& track, float time, float length, bool loop);
float emote_weight(const Emote& emote, float time);
void pose_body(const Emote& emote, float time, float weight, const BodyPose& rest, BodyPose& pose);

// What a frame clock plays: a length in ticks and the poses at a time since
// the start, each reported to the sink.
class PoseSource {
public:
    using Sink = std::function<void(std::string_view name, const Transform& transform)>;
    virtual ~PoseSource() = default;
    virtual float length() const = 0;
    virtual void evaluate(float time, const Sink& sink) const = 0;
};

// An item's emote on a body at rest: the six body parts, weighted, each time.
class EmotePlayback final : public PoseSource {
public:
    // `emote` null plays nothing (length 0).
    EmotePlayback(std::shared_ptr<const Emote> emote, const BodyPose& rest) : emote_(std::move(emote)), rest_(rest) {}
    float length() const override { return emote_ ? emote_->length : 0; }
    void evaluate(float time, const Sink& sink) const override;

private:
    std::shared_ptr<const Emote> emote_;
    BodyPose rest_;
};

}  // namespace torvane_cosmetics

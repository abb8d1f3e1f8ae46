// Emotes checked and played: keys eased per value, the whole emote faded in
// and out, body parts posed, and a root track turning the body about the
// point between the feet.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "torvane-cosmetics/emote.hpp"

namespace torvane_cosmetics {
namespace {

constexpr float longest = 200;
constexpr std::size_t most_tracks = 16;
constexpr std::size_t most_keys = 192;
constexpr std::size_t most_track_keys = 32;
// The y of the point a root track turns the body about, in the same units as the pivots.
constexpr float feet = 24;

// The order decides: "root" and the bone names win over a prop of the same name. Root and prop
// targets carry Bone::Head as a fixed filler, so comparing two targets comes down to the kind and
// the prop's name.
std::optional<TrackTarget> target_of(const std::string& part, const std::vector<std::string>& names) {
    if (part == "root") return TrackTarget{TrackTarget::Kind::Root, Bone::Head, {}};
    if (auto bone = json::parse_name<Bone>(part)) return TrackTarget{TrackTarget::Kind::Body, *bone, {}};
    if (std::find(names.begin(), names.end(), part) != names.end())
        return TrackTarget{TrackTarget::Kind::Prop, Bone::Head, part};
    return std::nullopt;
}

float smoothstep(float u) { return u * u * (3 - 2 * u); }

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// offset x, y, z, rotation x, y, z, scale.
std::array<float, 7> values_of(const EmoteKey& k) {
    // Flattened so that each easing can treat the seven values alike; sample_of must unpack them
    // in this same order.
    return {k.offset[0], k.offset[1], k.offset[2], k.rotation[0], k.rotation[1], k.rotation[2], k.scale};
}

Sample sample_of(const std::array<float, 7>& v) {
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6]};
}

}  // namespace

// The indices must match body_part_names, since evaluate pairs names and poses by position.
std::size_t body_index(Bone bone) {
    switch (bone) {
        case Bone::Head: return 0;
        case Bone::Body: return 1;
        case Bone::RightArm: return 2;
        case Bone::LeftArm: return 3;
        case Bone::RightLeg: return 4;
        case Bone::LeftLeg: return 5;
    }
    return 0;
}

// Playback leans on what is enforced here: sample_track reads the first and last key without
// testing for an empty track, and divides by a length that is at least 4.
Checked<Emote> check_emote(EmoteFile file, const std::vector<std::string>& part_names) {
    auto fail = [](std::string text) { return base::unexpected(message_error(std::move(text))); };
    const float length = file.length, blend = file.blend;
    if (!std::isfinite(length) || !std::isfinite(blend)) return fail("the emote's length is not a number");
    if (!(length >= 4 && length <= longest)) return fail(fmt::format("an emote lasts 4 to {} ticks", longest));
    // With blend at most half the length, the fade-in is complete before the fade-out begins.
    if (!(blend >= 0 && blend <= 0.5f * length)) return fail("an emote's blend is at most half its length");
    if (file.tracks.empty() || file.tracks.size() > most_tracks)
        return fail(fmt::format("an emote has 1 to {} tracks", most_tracks));
    // The total is capped apart from the limit for each track: 16 tracks of 32 keys would make
    // 512, well over 192.
    std::size_t keys = 0;
    for (const auto& track : file.tracks) keys += track.keys.size();
    if (keys > most_keys) return fail(fmt::format("{} keys, at most {}", keys, most_keys));

    Emote emote;
    emote.length = length;
    emote.blend = blend;
    emote.loop = file.loop;
    for (auto& track : file.tracks) {
        auto target = target_of(track.part, part_names);
        if (!target) return fail(fmt::format("an emote moves no part {}", track.part));
        // Targets are compared after parsing, so at most one track drives the root, a bone or a
        // prop.
        for (const auto& earlier : emote.tracks)
            if (earlier.target == *target) return fail(fmt::format("two tracks move {}", track.part));
        if (track.keys.empty() || track.keys.size() > most_track_keys)
            return fail(fmt::format("a track has 1 to {} keys", most_track_keys));
        const bool root = target->kind == TrackTarget::Kind::Root;
        // Limits are in the record's own units, degrees and pixels; the conversion to radians
        // happens only when the key is stored.
        const float turn = root ? 720 : 360, reach = root ? 16 : 8;
        EmoteTrack checked{std::move(*target), {}};
        for (std::size_t i = 0; i < track.keys.size(); ++i) {
            const KeyFile& key = track.keys[i];
            const float t = key.t;
            const float scale = key.scale ? key.scale->value : 1.0f;
            if (check_finite(t, scale, 0, "") || check_finite(key.offset[0], key.offset[1], key.offset[2], "") ||
                check_finite(key.rotation[0], key.rotation[1], key.rotation[2], ""))
                return fail("an emote's key is not a number");
            // Equal times are refused too, so two neighbouring keys always have a span above zero
            // to divide by.
            if ((i > 0 && !(t > track.keys[i - 1].t)) || t < 0 || t > length)
                return fail("keys go forward in time within the emote");
            for (std::size_t k = 0; k < 3; ++k)
                if (std::fabs(key.rotation[k]) > turn || std::fabs(key.offset[k]) > reach)
                    return fail(fmt::format("a key of {} turns or moves too far", track.part));
            // A root or body key may not even state a scale of 1; leaving it out gives 1.
            if (key.scale && (checked.target.kind != TrackTarget::Kind::Prop || scale < 0 || scale > 2))
                return fail("only a prop's key scales, from 0 to 2");
            checked.keys.push_back({t,
                                    {key.offset[0], key.offset[1], key.offset[2]},
                                    {key.rotation[0] * degrees, key.rotation[1] * degrees, key.rotation[2] * degrees},
                                    scale,
                                    key.ease});
        }
        emote.tracks.push_back(std::move(checked));
    }
    return emote;
}

Sample sample_track(const EmoteTrack& track, float time, float length, bool loop) {
    const auto& keys = track.keys;
    const std::size_t c = keys.size();
    float e;
    if (loop) {
        // fmod keeps the sign of the time, so -3 in a loop of 20 gives -3 and is lifted to 17.
        e = std::fmod(time, length);
        if (e < 0) e += length;
    } else {
        e = std::min(length, std::max(0.0f, time));
    }
    // Searches backwards for the last key at or before e; it stays empty when e lies before the
    // first key.
    std::optional<std::size_t> found;
    for (std::size_t i = c; i-- > 0;)
        if (keys[i].t <= e) {
            found = i;
            break;
        }
    // Without a loop the end keys hold outside their range. Past these two returns a non-looping
    // track has a key on both sides, so the wrap below concerns loops only.
    if (!loop) {
        if (e >= keys[c - 1].t) return sample_of(values_of(keys[c - 1]));
        if (!found) return sample_of(values_of(keys[0]));
    }
    // In a loop, a time before the first key belongs to the gap that starts at the last key.
    const std::size_t g = found.value_or(c - 1);
    std::size_t next = g + 1;
    float next_t;
    if (next >= c) {
        // The first key is taken one round later. With length 20, last key at 20, first at 5 and e
        // = 2, next_t is 25 and e becomes 22, so m = 2 / 5 = 0.4.
        next = 0;
        next_t = keys[0].t + length;
        if (e < keys[g].t) e += length;
    } else {
        next_t = keys[next].t;
    }
    const float span = next_t - keys[g].t;
    // The span is zero when a loop's last key sits at the full length and its first at 0; m then
    // stays 0 instead of dividing by zero.
    const float m = span > 0 ? clamp01((e - keys[g].t) / span) : 0;
    const auto p1 = values_of(keys[g]);
    const auto p2 = values_of(keys[next]);
    std::array<float, 7> out{};
    // The key being left chooses the easing up to the next one.
    switch (keys[g].ease) {
        case Ease::Linear:
            for (std::size_t k = 0; k < 7; ++k) out[k] = p1[k] + (p2[k] - p1[k]) * m;
            break;
        case Ease::InOut: {
            const float s = m * m * (3 - 2 * m);
            for (std::size_t k = 0; k < 7; ++k) out[k] = p1[k] + (p2[k] - p1[k]) * s;
            break;
        }
        case Ease::Step: out = p1; break;
        // A Catmull-Rom curve through p1 and p2, shaped by the keys on either side. It can
        // overshoot: values 0, 1, 1, 0 give 1.125 halfway between the middle two.
        case Ease::Smooth: {
            // A loop wraps around, and adding n corrects the negative remainder: -1 of 3 keys
            // becomes 2. Otherwise the end key stands in for its absent neighbour.
            auto index = [&](std::ptrdiff_t i) {
                const auto n = static_cast<std::ptrdiff_t>(c);
                if (loop) return static_cast<std::size_t>(((i % n) + n) % n);
                return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1));
            };
            const auto gi = static_cast<std::ptrdiff_t>(g);
            const auto p0 = values_of(keys[index(gi - 1)]);
            const auto p3 = values_of(keys[index(gi + 2)]);
            const float m2 = m * m, m3 = m2 * m;
            for (std::size_t k = 0; k < 7; ++k)
                out[k] = 0.5f * (2 * p1[k] + (p2[k] - p0[k]) * m + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * m2 +
                                 (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * m3);
            break;
        }
    }
    return sample_of(out);
}

float emote_weight(const Emote& emote, float time) {
    if (time < 0) return 0;
    if (!emote.loop && time >= emote.length) return 0;
    // No blend means full weight at once, and avoids a division by zero.
    if (emote.blend <= 0) return 1;
    // With length 40 and blend 10, both time 5 and time 35 give a weight of 0.5. A loop fades in
    // once and never out.
    const float in = smoothstep(clamp01(time / emote.blend));
    if (emote.loop) return in;
    const float out = smoothstep(clamp01((emote.length - time) / emote.blend));
    if (std::isnan(out)) return in;
    return std::min(in, out);
}

void pose_body(const Emote& emote, float time, float weight, const BodyPose& rest, BodyPose& pose) {
    if (!(weight > 0)) return;
    // The full emote pose is built in a copy, so parts without a track keep their incoming pose
    // and the blend at the end still has the old values.
    BodyPose w = pose;
    const EmoteTrack* root = nullptr;
    for (const auto& track : emote.tracks) {
        // The root is only remembered here: it must act after all body tracks, wherever it stands
        // in the list. Prop tracks have no effect on the body.
        if (track.target.kind == TrackTarget::Kind::Root && !root) root = &track;
        if (track.target.kind != TrackTarget::Kind::Body) continue;
        const Sample v = sample_track(track, time, emote.length, emote.loop);
        const std::size_t i = body_index(track.target.bone);
        // Offsets count from the rest pivot, not the incoming pose, while the track's rotation
        // replaces the part's outright.
        for (std::size_t k = 0; k < 3; ++k) w[i].pivot[k] = rest[i].pivot[k] + v.offset[k];
        w[i].rotation = v.rotation;
    }
    if (root) {
        const Sample v = sample_track(*root, time, emote.length, emote.loop);
        const Quat q = quat_of_angles(v.rotation);
        for (auto& part : w) {
            // Pivots are shifted so that the feet are the origin, turned, then shifted back. The
            // root's offset is added afterwards and so is not turned itself.
            const Vec3 turned = rotate(q, {part.pivot[0], part.pivot[1] - feet, part.pivot[2]});
            part.pivot = {turned[0] + v.offset[0], turned[1] + feet + v.offset[1], turned[2] + v.offset[2]};
            // Quaternion products do not commute, so the root's turn has to stay on the left.
            part.rotation = angles_of_quat(q * quat_of_angles(part.rotation));
        }
    }
    for (std::size_t i = 0; i < pose.size(); ++i) {
        // At full weight the angles are copied as they are, without the detour through
        // quaternions.
        if (weight >= 1) {
            pose[i].pivot = w[i].pivot;
            pose[i].rotation = w[i].rotation;
            continue;
        }
        // Pivots mix linearly: 12 towards 8 at weight 0.25 gives 11. Rotations go through slerp,
        // as mixing angles one by one would not follow the direct turn.
        for (std::size_t k = 0; k < 3; ++k) pose[i].pivot[k] = pose[i].pivot[k] * (1 - weight) + w[i].pivot[k] * weight;
        pose[i].rotation =
            angles_of_quat(slerp(quat_of_angles(pose[i].rotation), quat_of_angles(w[i].rotation), weight));
    }
}

// Each call starts again from the rest pose, so times may come in any order. At weight 0 the sink
// still receives all six parts, at rest; without an emote it is not called.
void EmotePlayback::evaluate(float time, const Sink& sink) const {
    if (!emote_) return;
    BodyPose pose = rest_;
    pose_body(*emote_, time, emote_weight(*emote_, time), rest_, pose);
    for (std::size_t i = 0; i < pose.size(); ++i) sink(body_part_names[i], pose[i]);
}

}  // namespace torvane_cosmetics

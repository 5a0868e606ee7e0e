#include "track/TrackLoader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace holdrun {
namespace {

using Json = nlohmann::json;

const char* TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// A cursor into one file that records every problem with its field path and goes on with a
// default, so one pass reports everything a designer has to fix.
class Fields {
  public:
    Fields(std::string file, std::vector<std::string>& errors) : file(std::move(file)), errors(errors) {}

    void Fail(const std::string& path, const std::string& problem) {
        errors.push_back(file + ": " + path + ": " + problem);
        ++count;
    }
    int failures() const { return count; }

    const Json* Member(const Json& obj, const std::string& path, const char* key, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    float Number(const Json& obj, const std::string& path, const char* key, float fallback, bool required,
                 float lo = -1e6f, float hi = 1e6f) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return fallback;
        if (!v->is_number()) {
            Fail(Join(path, key), std::string("expected a number, found ") + TypeName(*v));
            return fallback;
        }
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            Fail(Join(path, key), "out of range [" + Num(lo) + ", " + Num(hi) + "]");
            return fallback;
        }
        return static_cast<float>(d);
    }

    bool Bool(const Json& obj, const std::string& path, const char* key, bool fallback) {
        const Json* v = Member(obj, path, key, false);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            Fail(Join(path, key), std::string("expected true or false, found ") + TypeName(*v));
            return fallback;
        }
        return v->get<bool>();
    }

    std::string String(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return {};
        if (!v->is_string()) {
            Fail(Join(path, key), std::string("expected a string, found ") + TypeName(*v));
            return {};
        }
        return v->get<std::string>();
    }

    std::optional<glm::vec3> Vec3(const Json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 3) {
            Fail(path, std::string("expected [x, y, z], found ") + TypeName(v));
            return std::nullopt;
        }
        glm::vec3 out;
        for (int i = 0; i < 3; ++i) {
            const Json& c = v[static_cast<size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<double>())) {
                Fail(path + "[" + std::to_string(i) + "]",
                     std::string("expected a number, found ") + TypeName(c));
                return std::nullopt;
            }
            out[i] = c.get<float>();
        }
        return out;
    }

    std::optional<glm::vec3> Vec3(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return std::nullopt;
        return Vec3(*v, Join(path, key));
    }

    const Json* Array(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return nullptr;
        if (!v->is_array()) {
            Fail(Join(path, key), std::string("expected an array, found ") + TypeName(*v));
            return nullptr;
        }
        return v;
    }

    const Json* Object(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = Member(obj, path, key, required);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Fail(Join(path, key), std::string("expected an object, found ") + TypeName(*v));
            return nullptr;
        }
        return v;
    }

    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

  private:
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    std::string file;
    std::vector<std::string>& errors;
    int count = 0;
};

ObstacleData ReadObstacle(Fields& f, const Json& o, const std::string& path) {
    ObstacleData d;
    d.kind = f.String(o, path, "kind", true);
    d.endOffset = f.Number(o, path, "endOffset", d.endOffset, false, 0.0f, 1000.0f);
    d.closeDistance = f.Number(o, path, "closeDistance", d.closeDistance, false, 0.0f, 1000.0f);
    d.screamStartOffset = f.Number(o, path, "screamStartOffset", d.screamStartOffset, false, 0.0f, 1000.0f);
    d.screamEndOffset = f.Number(o, path, "screamEndOffset", d.screamEndOffset, false, 0.0f, 1000.0f);
    d.cutDistance = f.Number(o, path, "cutDistance", d.cutDistance, false);
    d.nonCutDistance = f.Number(o, path, "nonCutDistance", d.nonCutDistance, false);
    d.sideCutCorrector = f.Number(o, path, "sideCutCorrector", d.sideCutCorrector, false);
    d.changeBendSettings = f.Bool(o, path, "changeBendSettings", d.changeBendSettings);
    d.newBendMultiplier = f.Number(o, path, "newBendMultiplier", d.newBendMultiplier, false, 0.0f, 10.0f);
    if (const Json* s = f.Object(o, path, "settings", false)) d.settings = *s;
    return d;
}

TrackMarkerData ReadMarker(Fields& f, const Json& m, const std::string& path, float partLength) {
    TrackMarkerData d;
    if (!m.is_object()) {
        f.Fail(path, std::string("expected an object, found ") + TypeName(m));
        return d;
    }
    d.distance = f.Number(m, path, "distance", 0.0f, true, 0.0f, partLength);
    d.tag = f.String(m, path, "tag", false);
    d.action = f.String(m, path, "action", false);
    d.changeSetting = f.Bool(m, path, "changeSetting", false);
    d.distanceOffset = f.Number(m, path, "distanceOffset", 0.0f, false);
    d.startDistanceOffset = f.Number(m, path, "startDistanceOffset", 0.0f, false);
    d.endDistanceOffset = f.Number(m, path, "endDistanceOffset", 0.0f, false);
    if (auto r = f.Vec3(m, path, "rotationOffset", false)) d.rotationOffset = *r;
    if (const Json* o = f.Object(m, path, "obstacle", false))
        d.obstacle = ReadObstacle(f, *o, Fields::Join(path, "obstacle"));
    if (const Json* c = f.Object(m, path, "camera", false)) {
        const std::string cp = Fields::Join(path, "camera");
        CameraPlacementData cam;
        if (auto p = f.Vec3(*c, cp, "position", false)) cam.position = *p;
        if (auto e = f.Vec3(*c, cp, "euler", false)) cam.euler = *e;
        cam.fieldOfView = f.Number(*c, cp, "fieldOfView", cam.fieldOfView, false, 5.0f, 170.0f);
        cam.timeToChange = f.Number(*c, cp, "timeToChange", cam.timeToChange, false, 0.0f, 60.0f);
        d.camera = cam;
    }
    return d;
}

// A rough length, only to bound marker distances; the real one comes from the path.
float PolylineLength(const std::vector<glm::vec3>& points) {
    float len = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) len += glm::length(points[i] - points[i - 1]);
    return len;
}

TrackPartData ReadPart(Fields& f, const Json& p, const std::string& path) {
    TrackPartData d;
    if (!p.is_object()) {
        f.Fail(path, std::string("expected an object, found ") + TypeName(p));
        return d;
    }
    d.name = f.String(p, path, "name", false);
    d.normalizeY = f.Bool(p, path, "normalizeY", true);
    if (const Json* pts = f.Array(p, path, "points", true)) {
        const std::string pp = Fields::Join(path, "points");
        for (size_t i = 0; i < pts->size(); ++i)
            if (auto v = f.Vec3((*pts)[i], Fields::Index(pp, i))) d.points.push_back(*v);
        if (pts->size() < 2)
            f.Fail(pp, "a part needs at least two points");
        else if (PolylineLength(d.points) < 0.5f)
            f.Fail(pp, "the points are too close together to make a path");
    }
    if (!d.points.empty()) {
        d.endPosition = d.points.back();
        if (d.points.size() >= 2) {
            const glm::vec3 dir = d.points.back() - d.points[d.points.size() - 2];
            if (glm::length(dir) > 1e-4f) d.endForward = glm::normalize(dir);
        }
    }
    if (const Json* end = f.Object(p, path, "end", false)) {
        const std::string ep = Fields::Join(path, "end");
        if (auto pos = f.Vec3(*end, ep, "position", true)) d.endPosition = *pos;
        if (auto fwd = f.Vec3(*end, ep, "forward", true)) {
            if (glm::length(*fwd) < 1e-4f)
                f.Fail(Fields::Join(ep, "forward"), "must not be zero");
            else
                d.endForward = glm::normalize(*fwd);
        }
    }
    const float length =
        PolylineLength(d.points) * 1.6f + 1.0f;  // a curve is a little longer than its chords
    if (const Json* markers = f.Array(p, path, "markers", false)) {
        const std::string mp = Fields::Join(path, "markers");
        for (size_t i = 0; i < markers->size(); ++i)
            d.markers.push_back(ReadMarker(f, (*markers)[i], Fields::Index(mp, i), length));
    }
    if (const Json* offsets = f.Array(p, path, "offsets", false)) {
        const std::string op = Fields::Join(path, "offsets");
        for (size_t i = 0; i < offsets->size(); ++i) {
            const Json& o = (*offsets)[i];
            const std::string ip = Fields::Index(op, i);
            if (!o.is_object()) {
                f.Fail(ip, std::string("expected an object, found ") + TypeName(o));
                continue;
            }
            OffsetInfo info;
            info.name = f.String(o, ip, "name", false);
            info.startDistance = f.Number(o, ip, "startDistance", 0.0f, true, 0.0f, length);
            info.endDistance = f.Number(o, ip, "endDistance", 0.0f, true, 0.0f, length);
            if (auto v = f.Vec3(o, ip, "endPosOffset", true)) info.endPosOffset = *v;
            if (info.endDistance < info.startDistance)
                f.Fail(Fields::Join(ip, "endDistance"), "lies before startDistance");
            d.offsets.push_back(info);
        }
    }
    return d;
}

}  // namespace

std::optional<TrackData> TrackLoader::Parse(std::string_view fileName, std::string_view text,
                                            std::vector<std::string>& errors) {
    Fields f{std::string(fileName), errors};
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        f.Fail("(file)", "not valid JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        f.Fail("(file)", std::string("expected an object, found ") + TypeName(root));
        return std::nullopt;
    }
    TrackData t;
    t.file = std::string(fileName);
    t.name = f.String(root, "", "name", true);
    if (const Json* parts = f.Array(root, "", "parts", true)) {
        if (parts->empty()) f.Fail("parts", "a track needs at least one part");
        for (size_t i = 0; i < parts->size(); ++i)
            t.parts.push_back(ReadPart(f, (*parts)[i], Fields::Index("parts", i)));
    }
    if (const Json* finish = f.Object(root, "", "finish", true)) {
        const float lastLength = t.parts.empty() ? 0.0f : PolylineLength(t.parts.back().points) * 1.6f + 1.0f;
        t.finishDistance = f.Number(*finish, "finish", "distance", 0.0f, true, 0.0f, lastLength);
    }
    if (f.failures() > 0) return std::nullopt;
    return t;
}

std::optional<TrackData> TrackLoader::LoadFile(const std::filesystem::path& file,
                                               std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(file.string(), text.str(), errors);
}

std::vector<std::optional<TrackData>> TrackLoader::LoadList(const std::filesystem::path& dir,
                                                            std::vector<std::string>& errors) {
    std::vector<std::optional<TrackData>> out;
    const std::filesystem::path manifest = dir / "tracks.json";
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
        errors.push_back(manifest.string() + ": cannot be read");
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Fields f{manifest.string(), errors};
    const Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        f.Fail("(file)", "not a JSON object");
        return out;
    }
    const Json* list = f.Array(root, "", "tracks", true);
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& name = (*list)[i];
        if (!name.is_string()) {
            f.Fail(Fields::Index("tracks", i), std::string("expected a file name, found ") + TypeName(name));
            out.emplace_back(std::nullopt);
            continue;
        }
        const std::filesystem::path rel = name.get<std::string>();
        // Track files live beside the list; a name that climbs out of the folder is refused.
        if (rel.empty() || rel.is_absolute() || rel.lexically_normal().string().rfind("..", 0) == 0) {
            f.Fail(Fields::Index("tracks", i), "must name a file inside " + dir.string());
            out.emplace_back(std::nullopt);
            continue;
        }
        out.push_back(LoadFile(dir / rel, errors));
    }
    return out;
}

}  // namespace holdrun

// Checks of the generated 3D content in the build's resources folder: every
// model passes the Khronos validator, every pattern passes pngcheck, the part
// models fit together in any combination, and the objects the game finds by
// child index, name or tag are where the scenes expect them.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kResources = std::string(VORLANTO_TEST_BINARY_DIR) + "/resources";
// The npm packages and the validator script are written below this folder, apart from the
// resources under test.
const std::string kBuild = VORLANTO_TEST_BINARY_DIR;

// Returns stdout and stderr together and puts the exit result in status. That is -1 if the pipe
// cannot be opened, otherwise the raw value from pclose, so callers should only compare it with 0.
// In a compound command the redirection covers just the last part.
std::string run(const std::string& cmd, int& status) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen((cmd + " 2>&1").c_str(), "r"), pclose);
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    // Releasing the pointer first keeps its deleter from closing the same pipe again.
    status = pclose(p.release());
    return out;
}

// "command -v" is a shell builtin, which works here because popen hands the command to a shell.
bool have(const std::string& tool) {
    int st = 0;
    run("command -v " + tool, st);
    return st == 0;
}

// ext includes the dot, as in ".glb". A missing folder gives an empty list, and sorting makes the
// order repeatable.
std::vector<std::string> files(const std::string& under, const std::string& ext) {
    std::vector<std::string> out;
    if (!fs::exists(under)) return out;
    for (auto& e : fs::recursive_directory_iterator(under))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The JSON chunk of a .glb file (enough to check structure and bounds, since
// every POSITION accessor carries its min and max).
json readGlb(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), {});
    // A .glb begins with a 12-byte file header and an 8-byte chunk header, so the JSON text starts
    // at byte 20. A missing or shorter file gives a null json.
    if (data.size() < 20) return {};
    // The chunk length is stored little-endian at byte 12 and is read in place, which relies on a
    // little-endian host.
    uint32_t len = *reinterpret_cast<const uint32_t*>(data.data() + 12);
    // With exceptions turned off, malformed JSON gives a discarded value instead of throwing.
    return json::parse(std::string(data.data() + 20, len), nullptr, false);
}

std::string modelPath(const std::string& res) { return kResources + "/" + res + ".glb"; }

// Builds translation * rotation * scale, so a point is scaled first and moved last: with scale 2
// and translation (1, 0, 0), the point (1, 0, 0) lands at x = 3. An absent property leaves its
// step out. glTF stores a quaternion as x, y, z, w while glm's constructor takes w first, hence
// index 3 in front.
glm::mat4 nodeMatrix(const json& n) {
    glm::mat4 m(1.0f);
    if (n.contains("translation")) m = glm::translate(m, glm::vec3(n["translation"][0], n["translation"][1], n["translation"][2]));
    if (n.contains("rotation"))
        m *= glm::mat4_cast(glm::quat(n["rotation"][3].get<float>(), n["rotation"][0].get<float>(),
                                      n["rotation"][1].get<float>(), n["rotation"][2].get<float>()));
    if (n.contains("scale")) m = glm::scale(m, glm::vec3(n["scale"][0], n["scale"][1], n["scale"][2]));
    return m;
}

// Starts inside out, so the first point added sets both corners, and a box without points touches
// no ordinary box. touches() needs the boxes to meet on all three axes, with gaps up to tol
// allowed: at tol 0.001 a gap of 0.0005 passes.
struct Box {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    void add(glm::vec3 p) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
    bool touches(const Box& o, float tol) const {
        return lo.x <= o.hi.x + tol && o.lo.x <= hi.x + tol && lo.y <= o.hi.y + tol && o.lo.y <= hi.y + tol &&
               lo.z <= o.hi.z + tol && o.lo.z <= hi.z + tol;
    }
};

// Follows the first root node of the first scene and carries each parent's matrix down to its
// children. The result encloses the transformed corner points of each primitive's box, so after a
// rotation it can be larger than the mesh itself.
Box bounds(const json& doc) {
    Box b;
    std::function<void(int, const glm::mat4&)> walk = [&](int i, const glm::mat4& parent) {
        const json& n = doc["nodes"][i];
        glm::mat4 w = parent * nodeMatrix(n);
        if (n.contains("mesh"))
            for (const auto& prim : doc["meshes"][n["mesh"].get<int>()]["primitives"]) {
                const json& a = doc["accessors"][prim["attributes"]["POSITION"].get<int>()];
                // Quantised positions keep their bounds in the stored integers.
                float unit = a.value("normalized", false) && a["componentType"] == 5122 ? 1.0f / 32767.0f : 1.0f;
                // The three bits of c pick min or max per axis: c = 5 takes max x, min y and max
                // z. All eight corners are needed because a rotation can make a different one the
                // extreme.
                for (int c = 0; c < 8; ++c) {
                    glm::vec3 p(a["min"][0], a["min"][1], a["min"][2]);
                    if (c & 1) p.x = a["max"][0];
                    if (c & 2) p.y = a["max"][1];
                    if (c & 4) p.z = a["max"][2];
                    // Decoding comes before the node matrix, whose scale and translation apply to
                    // decoded values. A stored 16384 becomes about 0.5.
                    p *= unit;
                    b.add(glm::vec3(w * glm::vec4(p, 1.0f)));
                }
            }
        if (n.contains("children"))
            for (int c : n["children"]) walk(c, w);
    };
    walk(doc["scenes"][0]["nodes"][0], glm::mat4(1.0f));
    return b;
}

// "children" holds indices into the document's node list, not the nodes themselves. The result
// refers into doc, so doc must outlive it, and index must be within the children.
const json& child(const json& doc, const json& node, size_t index) {
    return doc["nodes"][node["children"][index].get<int>()];
}

// Counts up from 0 and stops at the first gap: files 0, 1 and 3 give 2.
int countModels(int part) {
    int n = 0;
    while (fs::exists(modelPath("3D/Meshes/" + std::to_string(part) + "/" + std::to_string(n)))) ++n;
    return n;
}

TEST(ContentModels, EveryModelPassesTheKhronosValidator) {
    if (!have("node") || !have("npm")) GTEST_SKIP() << "node or npm is not installed";
    auto glbs = files(kResources + "/3D", ".glb");
    ASSERT_FALSE(glbs.empty()) << "no models generated in " << kResources;
    std::string prefix = kBuild + "/npm";
    int st = 0;
    // The validator is installed once per build folder and reused by later runs. A failed install,
    // for example without a network, skips the test instead of failing it.
    if (!fs::exists(prefix + "/node_modules/gltf-validator")) {
        std::string log = run("npm install --silent --no-audit --no-fund --prefix '" + prefix + "' gltf-validator", st);
        if (st != 0) GTEST_SKIP() << "gltf-validator could not be installed: " << log;
    }
    std::string script = kBuild + "/npm/validate_models.js";
    // The temporary stream is flushed and closed at the end of this statement, so the script is
    // complete on disk before node starts. It prints at most five errors per model and exits with
    // 1 if a model has any.
    std::ofstream(script) << R"(const v = require(process.argv[2] + '/node_modules/gltf-validator');
const fs = require('fs');
(async () => {
  let bad = 0;
  for (const f of process.argv.slice(3)) {
    const r = await v.validateBytes(new Uint8Array(fs.readFileSync(f)));
    if (r.issues.numErrors > 0) {
      bad++;
      console.log(f + ': ' + r.issues.messages.filter(m => m.severity === 0).slice(0, 5).map(m => m.code + ' at ' + m.pointer).join('; '));
    }
  }
  process.exit(bad ? 1 : 0);
})();
)";
    // The script takes the install folder as its first argument and the models after it, so the
    // order here must match.
    std::string cmd = "node '" + script + "' '" + prefix + "'";
    for (auto& f : glbs) cmd += " '" + f + "'";
    std::string out = run(cmd, st);
    EXPECT_EQ(st, 0) << out;
}

TEST(ContentModels, EveryPatternPassesPngcheckAndHasTheRightSize) {
    auto pngs = files(kResources + "/3D/Meshes/4", ".png");
    ASSERT_GE(pngs.size(), 8u);
    for (auto& f : pngs) {
        std::ifstream in(f, std::ios::binary);
        // 26 bytes reach just past the fields needed: after the 8-byte signature and the 8-byte
        // chunk header come width at 16, height at 20, bit depth at 24 and colour type at 25.
        unsigned char head[26] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        // PNG integers are big-endian: the bytes 0, 0, 2, 0 give 2 << 8 = 512.
        uint32_t w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
        uint32_t h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
        EXPECT_EQ(w, 512u) << f;
        EXPECT_EQ(h, 512u) << f;
        EXPECT_EQ(head[24], 8) << f << ": 8 bits per channel";
        EXPECT_EQ(head[25], 6) << f << ": RGBA, so the tint has an alpha to work with";
    }
    // The header checks above need no tool, so they still run where pngcheck is absent.
    if (!have("pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
    for (auto& f : pngs) {
        int st = 0;
        std::string out = run("pngcheck -q '" + f + "'", st);
        EXPECT_EQ(st, 0) << out;
    }
}

// Where the parts meet: each pair must touch whichever model of one is
// combined with model 0 of the other.
TEST(ContentModels, PartModelsMeetTheirNeighboursInEveryCombination) {
    // The numbers are part folders and also index names: {0, 2} is back against front.
    const std::pair<int, int> meets[] = {{0, 2}, {0, 3}, {1, 3}, {2, 3}};
    const char* names[4] = {"back", "heel", "front", "sole"};
    std::array<std::vector<Box>, 4> boxes;
    for (int k = 0; k < 4; ++k) {
        int n = countModels(k);
        ASSERT_GE(n, 6) << names[k] << " needs at least six models";
        // Boxes are compared in the models' own coordinates with no placement added, so all parts
        // must be modelled in one common frame.
        for (int i = 0; i < n; ++i) boxes[k].push_back(bounds(readGlb(modelPath("3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i)))));
    }
    for (auto [a, b] : meets)
        for (int flip = 0; flip < 2; ++flip) {
            // flip swaps which part varies. For {0, 2}, the first pass tries each back against
            // front 0 and the second each front against back 0.
            int k = flip ? b : a, other = flip ? a : b;
            for (size_t i = 0; i < boxes[k].size(); ++i)
                EXPECT_TRUE(boxes[k][i].touches(boxes[other][0], 0.001f))
                    << names[k] << " " << i << " does not reach " << names[other] << " 0";
        }
    // Every shoe stands on the ground: the lowest point of sole or heel is y = 0.
    for (int k : {1, 3})
        for (size_t i = 0; i < boxes[k].size(); ++i) EXPECT_NEAR(boxes[k][i].lo.y, 0.0f, 0.002f) << names[k] << " " << i;
}

TEST(ContentModels, PartModelsHaveTheSubMeshesAndMarkersTheStudioUses) {
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < countModels(k); ++i) {
            json doc = readGlb(modelPath("3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i)));
            const json& root = doc["nodes"][doc["scenes"][0]["nodes"][0].get<int>()];
            SCOPED_TRACE("part " + std::to_string(k) + " model " + std::to_string(i));
            ASSERT_TRUE(root.contains("children"));
            EXPECT_LE(root["children"].size(), 4u);
            EXPECT_GE(root["children"].size(), 2u);
            for (size_t c = 0; c < root["children"].size(); ++c) {
                const json& sub = child(doc, root, c);
                ASSERT_TRUE(sub.contains("mesh"));
                // One primitive per child keeps each child a single separately drawn piece.
                EXPECT_EQ(doc["meshes"][sub["mesh"].get<int>()]["primitives"].size(), 1u);
            }
            // Only the front carries a tag and a marker. The tag ends in the model's own number,
            // such as FrontTag0 for model 0.
            if (k == 2) {
                EXPECT_EQ(root["extras"]["tag"], "FrontTag" + std::to_string(i));
                const json& shell = child(doc, root, 0);
                ASSERT_TRUE(shell.contains("children")) << "the front needs its diamond marker";
                const json& marker = child(doc, shell, 0);
                EXPECT_FALSE(marker.contains("mesh"));
                // This is the marker's own translation, so the height is measured relative to the
                // shell, its parent.
                EXPECT_GT(marker["translation"][1].get<float>(), 0.03f) << "the marker sits on the toe's top";
            }
        }
}

TEST(ContentModels, FiguresCarryTheFaceTargetsAtTheirChildIndices) {
    for (const char* who : {"Shopkeeper", "Customer"}) {
        json doc = readGlb(modelPath(std::string("3D/Characters/") + who));
        const json& root = doc["nodes"][doc["scenes"][0]["nodes"][0].get<int>()];
        ASSERT_GE(root["children"].size(), 6u) << who;
        // Target names are read from the mesh's extras. A child without a mesh gives a null json
        // of size 0, so the size assertions below fail before a name is indexed.
        auto targets = [&](size_t c) {
            const json& n = child(doc, root, c);
            return n.contains("mesh") ? doc["meshes"][n["mesh"].get<int>()]["extras"]["targetNames"] : json();
        };
        // The child positions are fixed, 3 for the face and 5 for the eyes, and so is the order of
        // targets: reordering either in the generator fails the checks below.
        json face = targets(3), eyes = targets(5);
        ASSERT_GE(face.size(), 4u) << who;
        EXPECT_EQ(face[0], "EyesClosed");
        EXPECT_EQ(face[3], "MouthOpen");
        ASSERT_GE(eyes.size(), 1u) << who;
        EXPECT_EQ(eyes[0], "EyesClosed");
        EXPECT_EQ(child(doc, root, 0)["name"], "Hips");
    }
}

TEST(ContentModels, RackShoeAndKeypadAreLaidOutForTheShop) {
    json doc = readGlb(modelPath("3D/Prefabs/Shop_Prefab/0"));
    const json& root = doc["nodes"][doc["scenes"][0]["nodes"][0].get<int>()];
    ASSERT_EQ(root["children"].size(), 5u);
    EXPECT_EQ(root["extras"]["collider"], "box");
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(child(doc, root, k)["children"].size(), 1u) << "holder " << k;
    const json& tag = child(doc, root, 4);
    EXPECT_TRUE(child(doc, child(doc, tag, 0), 0)["extras"].contains("text")) << "the price text is child 0 of child 0";

    json pad = readGlb(modelPath("3D/Sets/CardMachine"));
    const json* keypad = nullptr;
    // Nodes without a name compare as an empty string. keypad points into pad, which must stay
    // alive and unchanged while it is used.
    for (const auto& n : pad["nodes"])
        if (n.value("name", "") == "Keypad") keypad = &n;
    ASSERT_NE(keypad, nullptr);
    std::vector<std::string> want{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Del", "ok", "Close"};
    // The counts must be equal before the loop, which uses each position in want as a child index.
    // Order matters too: digit d is child d, then Del is 10, ok is 11 and Close is 12.
    ASSERT_EQ((*keypad)["children"].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const json& key = child(pad, *keypad, i);
        EXPECT_EQ(key["name"], want[i]);
        EXPECT_EQ(key["extras"]["collider"], "box") << want[i];
    }
}

}  // namespace

/*
 * Writes small .glb files into a temporary data folder, loads them back through the runtime's
 * asset store and checks the mesh, skeleton or error text that comes out. The good file comes from
 * a model builder; the bad ones are cut short, assembled by hand or given too many joints. The
 * file tests share a fixture class that fills the folder before each test and removes it
 * afterwards, and it registers the render types before anything is loaded. The last test uses no
 * files and checks triangle winding straight from the builder.
 */
#include "platform/render/model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "model_builder.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh.h"
#include "platform/render/register_render_types.h"
#include "platform/render/skeleton_pose.h"

namespace bv::render {
namespace {

namespace fs = std::filesystem;
using models::MeshBuilder;
using models::ModelFile;

// A crate off the origin, and an arm of two bones whose clip bends the elbow a quarter turn.
ModelFile fixture() {
  ModelFile file;
  MeshBuilder crate;
  crate.box({0, 0.5f, 2}, {1, 1, 1}, Color{1, 0, 0});
  file.addMeshNode("Crate", crate);

  models::Node shoulder{"Shoulder", -1, {0, 1, 0}};
  int s = file.addNode(shoulder);
  // The offset is relative to the shoulder, which puts the elbow at (1, 1, 0) in model space.
  models::Node elbow{"Elbow", s, {1, 0, 0}};
  int e = file.addNode(elbow);
  MeshBuilder arm;
  // Bones are numbered by their place in the skin's joint list {s, e}, not by node index: 0 is the
  // shoulder and 1 the elbow.
  arm.setBone(0);
  arm.box({0.5f, 1, 0}, {1, 0.2f, 0.2f}, Color{0, 1, 0});
  arm.setBone(1);
  arm.box({1.5f, 1, 0}, {1, 0.2f, 0.2f}, Color{0, 1, 0});
  file.meshes.push_back({"Arm", arm});
  models::Node armNode{"Arm"};
  // The arm mesh was pushed last, so its index is the size minus one. Skin 0 is the entry added to
  // file.skins just below, so the two must stay in step.
  armNode.mesh = static_cast<int>(file.meshes.size()) - 1;
  armNode.skin = 0;
  file.addNode(armNode);
  file.skins.push_back({"ArmSkin", {s, e}});
  models::Clip bend{"bend", false, {}};
  bend.channels.push_back({e, {{0, Quaternion::identity()}, {1, Quaternion::euler(0, 0, 90)}}, {}});
  file.clips.push_back(bend);
  file.clips.push_back({"idle", true, {}});
  return file;
}

class ModelFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("bv_model_test_" + std::to_string(::getpid()));
  Runtime runtime;
  // The folder must exist before write(), because an ofstream does not create directories.
  void SetUp() override {
    registerRenderTypes();
    fs::create_directories(root / "models");
    runtime.assets().setDataRoot(root);
    write("models/test.glb", models::writeGlb(fixture()));
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test loads the file. Binary mode keeps newline bytes from being translated.
    std::ofstream(root / file, std::ios::binary) << bytes;
  }
  // A reference is a path under the data root, then '#' and a node name. On failure the result is
  // null and the reason is in error.
  std::shared_ptr<Mesh> mesh(const std::string& reference, std::string& error) {
    return runtime.assets().load<Mesh>(reference, error);
  }
};

TEST_F(ModelFileTest, NodeMeshComesBackInEngineSpaceFacingOut) {
  std::string error;
  auto crate = mesh("models/test.glb#Crate", error);
  ASSERT_NE(nullptr, crate) << error;
  EXPECT_EQ(crate, mesh("models/test.glb#Crate", error)) << "one mesh shared by every reference";
  // Six faces with four corners each. The eight corners of the box are not shared, since each face
  // needs its own normal.
  EXPECT_EQ(24, crate->vertexCount());
  ASSERT_EQ(crate->vertices.size(), crate->colors.size());
  EXPECT_NEAR(1.0f, crate->colors[0].r, 1e-3f);
  EXPECT_NEAR(0.0f, crate->colors[0].g, 1e-3f);
  Bounds b = crate->bounds();
  // The crate is centred on z = 2 with a depth of 1, so it spans 1.5 to 2.5. A z axis left
  // mirrored would give -2.5 to -1.5 instead.
  EXPECT_NEAR(1.5f, b.min.z, 1e-4f);
  EXPECT_NEAR(2.5f, b.max.z, 1e-4f);
  // Clockwise front faces: every triangle's normal points away from the crate's centre.
  Vector3 centre{0, 0.5f, 2};
  for (std::size_t t = 0; t < crate->triangles.size(); t += 3) {
    Vector3 a = crate->vertices[static_cast<std::size_t>(crate->triangles[t])];
    Vector3 p = crate->vertices[static_cast<std::size_t>(crate->triangles[t + 1])];
    Vector3 q = crate->vertices[static_cast<std::size_t>(crate->triangles[t + 2])];
    Vector3 n = Vector3::cross(p - a, q - a);
    // The centroid minus the centre points outwards for a convex box, so a positive dot product
    // means that the winding faces out as well.
    EXPECT_GT(Vector3::dot(n, (a + p + q) * (1.0f / 3.0f) - centre), 0.0f) << "triangle " << t / 3;
    // The stored normal has to agree with the winding, or a face would be visible from one side
    // and lit from the other.
    EXPECT_GT(Vector3::dot(n, crate->normals[static_cast<std::size_t>(crate->triangles[t])]), 0.0f);
  }
}

TEST_F(ModelFileTest, SkinnedNodePosesByItsClip) {
  std::string error;
  auto arm = mesh("models/test.glb#Arm", error);
  ASSERT_NE(nullptr, arm) << error;
  ASSERT_NE(nullptr, arm->skeleton);
  ASSERT_EQ(arm->vertices.size(), arm->boneIndices.size());
  const Skeleton& skeleton = *arm->skeleton;
  ASSERT_EQ(2u, skeleton.joints.size());
  // The state is spelled "Bend" and the clip "bend", so this also covers a lookup that ignores
  // case.
  const ModelClip* bend = clipForState(skeleton, "Bend");
  ASSERT_NE(nullptr, bend);
  EXPECT_FALSE(bend->loop);
  EXPECT_EQ(skeleton.clip("idle"), clipForState(skeleton, "Walk")) << "a state without a clip idles";

  // The forearm's far end (2, 1, 0) swings round the elbow (1, 1, 0) to (1, 2, 0); the upper
  // arm stays. Past the end of a clip that does not loop, the last frame holds.
  std::vector<Matrix4x4> joints;
  // The clip's last key is at 1 second: 1.0 lands on it and 5.0 is well past it, and both must
  // give the same pose.
  for (float time : {1.0f, 5.0f}) {
    samplePose(skeleton, bend, time, joints);
    // The joint matrix takes a point of the unposed mesh. Relative to the elbow the tip is (1, 0,
    // 0); a quarter turn about z makes it (0, 1, 0), and adding the elbow back gives (1, 2, 0).
    Vector3 tip = joints[1].multiplyPoint3x4({2, 1, 0});
    EXPECT_NEAR(1.0f, tip.x, 1e-3f) << time;
    EXPECT_NEAR(2.0f, tip.y, 1e-3f) << time;
    Vector3 shoulder = joints[0].multiplyPoint3x4({0.5f, 1, 0});
    EXPECT_NEAR(0.5f, shoulder.x, 1e-3f);
  }
  // The vector still holds the bent pose from the loop, so an x of 2 rather than 1 shows that
  // sampling without a clip overwrites it.
  samplePose(skeleton, nullptr, 0.0f, joints);
  EXPECT_NEAR(2.0f, joints[1].multiplyPoint3x4({2, 1, 0}).x, 1e-3f) << "rest pose";
}

// A .glb made of a JSON text and a binary chunk, for files the generator would never write.
std::string glbOf(const std::string& json, const std::string& bin) {
  // glTF wants chunks to end on four-byte boundaries, with spaces as filler after JSON and zero
  // bytes after binary data.
  std::string j = json;
  while (j.size() % 4) j += ' ';
  std::string b = bin;
  while (b.size() % 4) b += '\0';
  auto word = [](std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  std::string out = "glTF";
  word(out, 2);
  // The total counts the 12-byte header, 8 bytes of length and type per chunk, and the padded
  // contents. With 10 bytes of JSON and no binary data that is 12 + 8 + 12 = 32.
  word(out, static_cast<std::uint32_t>(12 + 8 + j.size() + (b.empty() ? 0 : 8 + b.size())));
  word(out, static_cast<std::uint32_t>(j.size()));
  word(out, 0x4E4F534Au);
  out += j;
  // An empty binary part is left out entirely, not written as a chunk of length zero.
  if (!b.empty()) {
    word(out, static_cast<std::uint32_t>(b.size()));
    word(out, 0x004E4942u);
    out += b;
  }
  return out;
}

// One triangle whose index accessor reads `indices` (three 16-bit values after the 36
// bytes of positions).
std::string triangleGlb(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2, const std::string& extraBuffer = "",
                        int indexCount = 3) {
  // Three vertices of three 4-byte floats take 36 bytes; the six bytes of indices bring the buffer
  // to the 42 declared in the JSON.
  std::string bin(36, '\0');
  float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(bin.data(), p, 36);
  std::uint16_t idx[3] = {i0, i1, i2};
  bin.append(reinterpret_cast<const char*>(idx), 6);
  // extraBuffer is pasted in after the first buffer, so it must begin with a comma. indexCount
  // changes the accessor but not its view: a count of 9 asks for 18 bytes from a view of 6.
  std::string json = R"({"asset":{"version":"2.0"},"nodes":[{"name":"T","mesh":0}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "buffers":[{"byteLength":42})" + extraBuffer + R"(],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":1,"componentType":5123,"count":)" + std::to_string(indexCount) + R"(,"type":"SCALAR"}]})";
  return glbOf(json, bin);
}

TEST_F(ModelFileTest, AMeshWithoutNormalsLeavesThemToBeComputed) {
  write("models/plain.glb", triangleGlb(0, 1, 2));
  std::string error;
  auto plain = mesh("models/plain.glb#T", error);
  ASSERT_NE(nullptr, plain) << error;
  EXPECT_EQ(3, plain->vertexCount());
  EXPECT_TRUE(plain->normals.empty()) << "zero normals would light as NaN";
}

// The fixture with one more joint in its skin than the renderer can pose.
std::string tooManyJointsGlb() {
  // The loop stops one joint past the limit. With a limit of 32, the fixture's two joints grow to
  // 33.
  ModelFile file = fixture();
  std::vector<int>& joints = file.skins[0].joints;
  while (joints.size() <= kMaxSkinJoints) joints.push_back(file.addNode(models::Node{"Extra", -1, {}}));
  return models::writeGlb(file);
}

TEST_F(ModelFileTest, BrokenFilesAreNamedErrors) {
  std::string fine = models::writeGlb(fixture());
  // The brackets balance, so the text is well formed and the depth of 200 is what the parser has
  // to refuse.
  std::string deep = R"({"asset":{"version":"2.0"},"extras":)" + std::string(200, '[') + std::string(200, ']') + "}";
  // The error field is a piece of the expected message, not the whole of it, so wording around it
  // may change freely.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reference;
    const char* error;
  } cases[] = {
      {"not glTF at all", "hello, this is not a model", "models/bad.glb#T", "not a binary glTF file"},
      {"cut short", fine.substr(0, 40), "models/bad.glb#T", "cut short"},
      {"an index past the vertices", triangleGlb(0, 1, 7), "models/bad.glb#T", "names a vertex"},
      {"an accessor past its view", triangleGlb(0, 1, 2, "", 9), "models/bad.glb#T", "past its buffer view"},
      {"a buffer in another file", triangleGlb(0, 1, 2, R"(,{"byteLength":4,"uri":"../../secret.bin"})"),
       "models/bad.glb#T", "secret.bin"},
      {"nesting without end", glbOf(deep, ""), "models/bad.glb#T", "nests too deep"},
      {"a node that is not there", fine, "models/bad.glb#Nobody", "no node 'Nobody'"},
      {"more joints than the renderer poses", tooManyJointsGlb(), "models/bad.glb#Arm", "more than 32"},
  };
  for (const Case& c : cases) {
    // The cases reuse one path, so the store is cleared to keep an earlier result from answering
    // for the new bytes.
    runtime.assets().clear();
    write("models/bad.glb", c.bytes);
    std::string error;
    EXPECT_EQ(nullptr, mesh(c.reference, error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.what << ": " << error;
    EXPECT_NE(std::string::npos, error.find("models/bad.glb")) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_EQ(nullptr, mesh("models/missing.glb#T", error));
  EXPECT_NE(std::string::npos, error.find("models/missing.glb")) << error;
  EXPECT_EQ(nullptr, mesh("../outside.glb#T", error));
}

// The shapes are convex and placed around the origin, so a triangle faces outwards exactly when
// its normal points the same way as its centroid.
TEST(ModelBuilderTest, ClosedShapesFaceOutwards) {
  struct Shape {
    const char* name;
    void (*build)(MeshBuilder&);
  } shapes[] = {
      {"box", [](MeshBuilder& m) { m.box({0, 0, 0}, {2, 1, 3}, Color::white()); }},
      {"bevelled box", [](MeshBuilder& m) { m.box({0, 0, 0}, {2, 1, 3}, Color::white(), 0.2f); }},
      {"tapered box", [](MeshBuilder& m) { m.taperedBox({0, -0.5f, 0}, {2, 1, 2}, {1, 1}, 1, Color::white()); }},
      {"cylinder on X", [](MeshBuilder& m) { m.cylinder({-1, 0, 0}, 0, 0.5f, 2, 8, Color::white()); }},
      {"cylinder on Y", [](MeshBuilder& m) { m.cylinder({0, -1, 0}, 1, 0.5f, 2, 8, Color::white()); }},
      {"cylinder on Z", [](MeshBuilder& m) { m.cylinder({0, 0, -1}, 2, 0.5f, 2, 8, Color::white()); }},
      {"sphere", [](MeshBuilder& m) { m.sphere({0, 0, 0}, {1, 2, 1}, 8, 6, Color::white()); }},
      {"prism", [](MeshBuilder& m) { m.prismZ({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, -1, 1, Color::white()); }},
  };
  for (const Shape& shape : shapes) {
    MeshBuilder m;
    shape.build(m);
    // Without this check a shape that built nothing would pass, because the loop below would not
    // run.
    ASSERT_FALSE(m.indices.empty()) << shape.name;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position;
      Vector3 c = m.vertices[m.indices[t + 2]].position;
      Vector3 n = Vector3::cross(b - a, c - a);
      // Triangles collapsed to a line or point have no direction to test. The limit applies to the
      // squared length, so it skips normals shorter than 1e-5.
      if (n.sqrMagnitude() < 1e-10f) continue;
      EXPECT_GT(Vector3::dot(n, (a + b + c) * (1.0f / 3.0f)), 0.0f) << shape.name << " triangle " << t / 3;
    }
  }
}

}  // namespace
}  // namespace bv::render

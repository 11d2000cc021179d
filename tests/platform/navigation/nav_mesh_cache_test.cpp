/*
 * Checks that NavMeshCache bakes only when it has to, both in memory and through files on disk.
 * Repeating a build with the same geometry and settings must return the mesh already held, while
 * other input bakes and replaces it. With folders set, a bake is stored under a name derived from
 * its key, and a second cache can load it. The bake and load counters show which route answered,
 * since a returned mesh alone would not tell.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/navigation/nav_mesh_file.h"

#include "nav_test_scene.h"

namespace bv::navigation {
namespace {

using test::wallScene;

TEST(NavMeshCacheTest, SameGeometryAndSettingsReuseTheMeshAnythingElseBakesAfresh) {
  NavMeshCache cache;
  const NavMeshBuildResult first = cache.build(wallScene(), {});
  ASSERT_TRUE(first);
  // Pointers are compared, so the very same mesh must come back, not an equal one.
  EXPECT_EQ(cache.build(wallScene(), {}).mesh, first.mesh);
  EXPECT_EQ(cache.bakeCount(), 1);

  struct Variant {
    const char* what;
    std::function<void(NavGeometry&, NavMeshBuildSettings&)> change;
  };
  const Variant variants[] = {
      {"wall moved a hair", [](NavGeometry& g, NavMeshBuildSettings&) {
         g.clear();
         g.addBox({0, -0.5f, 0}, {test::kFloorHalf, 0.5f, test::kFloorHalf});
         // The wall is shifted by just 0.001 along z, and even that must cause a new bake.
         g.addBox({0, 1, 0.001f}, test::kWallHalf);
       }},
      {"one more box", [](NavGeometry& g, NavMeshBuildSettings&) {
         g.addBox({8, 0.5f, 8}, {1, 0.5f, 1});
       }},
      {"other cell size", [](NavGeometry&, NavMeshBuildSettings& s) { s.cellSize = 0.3f; }},
      {"other agent radius", [](NavGeometry&, NavMeshBuildSettings& s) { s.agentRadius = 0.6f; }},
  };
  // Holding the previous mesh keeps its memory in use, so a new mesh cannot land at the same
  // address and look like a reused one.
  std::shared_ptr<NavMesh> last = first.mesh;
  int bakes = 1;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.what);
    NavGeometry geometry = wallScene();
    NavMeshBuildSettings settings;
    variant.change(geometry, settings);
    const NavMeshBuildResult result = cache.build(geometry, settings);
    ASSERT_TRUE(result);
    EXPECT_NE(result.mesh, last);
    // Each variant adds exactly one bake, from 2 up to 5. The repeated build on the next line must
    // add none, or the following count would be off.
    EXPECT_EQ(cache.bakeCount(), ++bakes);
    EXPECT_EQ(cache.build(geometry, settings).mesh, result.mesh);  // now that one is kept
    last = result.mesh;
  }
  // Only the last bake is kept: the original scene bakes again.
  EXPECT_NE(cache.build(wallScene(), {}).mesh, last);
  EXPECT_EQ(cache.bakeCount(), bakes + 1);
}

TEST(NavMeshCacheTest, AFailedBakeIsNotKept) {
  NavMeshCache cache;
  NavMeshBuildSettings invalid;
  invalid.cellSize = 0;
  EXPECT_FALSE(cache.build(wallScene(), invalid));
  EXPECT_FALSE(cache.build(wallScene(), invalid));
  // Failed attempts count too; a remembered failure would leave this at 1.
  EXPECT_EQ(cache.bakeCount(), 2);
}

// A folder of its own per test, removed afterwards.
struct ScratchFolder {
  // The test name keeps the folders of different tests apart. It comes from the running test, so a
  // ScratchFolder has to be created inside a test body.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("bv_navmesh_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears leftovers of a run that ended before its destructor. The folder is not created here, so
  // users that need it must make it.
  ScratchFolder() { std::filesystem::remove_all(path); }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
};

TEST(NavMeshCacheTest, ABakeWrittenToDiskIsReadByTheNextProcessAndAnswersAlike) {
  ScratchFolder folder;
  NavMeshCache first;
  // The folder does not exist yet, so the cache has to create it for the file check below to pass.
  first.setFolders({}, folder.path);
  const NavMeshBuildResult baked = first.build(wallScene(), {});
  ASSERT_TRUE(baked);
  const std::uint64_t key = NavMeshFile::bakeKey(wallScene(), {});
  ASSERT_TRUE(std::filesystem::exists(folder.path / NavMeshFile::fileName(key)));

  NavMeshCache next;  // another process: shipped folder only, nothing written
  next.setFolders({folder.path}, {});
  const NavMeshBuildResult read = next.build(wallScene(), {});
  ASSERT_TRUE(read);
  // No bake and one load show that the mesh came from the file.
  EXPECT_EQ(next.bakeCount(), 0);
  EXPECT_EQ(next.fileLoads(), 1);
  EXPECT_EQ(read.mesh->polygonCount(), baked.mesh->polygonCount());
  // Round the wall, the same path to the same corners.
  const NavPath a = baked.mesh->findPath({0, 0, -6}, {0, 0, 6});
  const NavPath b = read.mesh->findPath({0, 0, -6}, {0, 0, 6});
  ASSERT_EQ(a.status, NavPathStatus::Complete);
  EXPECT_EQ(a.corners, b.corners);

  // Other geometry has another key: it is baked, not read from the wall scene's file.
  NavGeometry other = wallScene();
  other.addBox({8, 0.5f, 8}, {1, 0.5f, 1});
  EXPECT_NE(NavMeshFile::bakeKey(other, {}), key);
  EXPECT_TRUE(next.build(other, {}));
  // This is the first bake of this cache, since the wall scene was loaded rather than baked.
  EXPECT_EQ(next.bakeCount(), 1);
}

TEST(NavMeshCacheTest, DamagedOrForeignFilesAreRefusedAndBakedAgain) {
  const std::shared_ptr<NavMesh> mesh = test::bakeWallScene();
  ASSERT_TRUE(mesh);
  const std::uint64_t key = NavMeshFile::bakeKey(wallScene(), {});
  const std::vector<unsigned char> good = NavMeshFile::save(*mesh, key);
  std::string error;
  // The untouched bytes must load first, so that each refusal below is due to the damage or the
  // key.
  ASSERT_TRUE(NavMeshFile::load(good, key, {}, error)) << error;

  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> spoil;
    std::uint64_t key;
  };
  // The first case leaves the bytes intact and asks under a different key. The flipped byte keeps
  // the length unchanged, so a size check alone would not notice it.
  const Case cases[] = {
      {"another geometry's key", [](std::vector<unsigned char>&) {}, key + 1},
      {"cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() / 2); }, key},
      {"a flipped byte in a tile", [](std::vector<unsigned char>& b) { b[b.size() - 10] ^= 0x40; }, key},
      {"no header", [](std::vector<unsigned char>& b) { b.resize(5); }, key},
      {"bytes appended", [](std::vector<unsigned char>& b) { b.push_back(0); }, key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes = good;
    c.spoil(bytes);
    // Cleared so that a message from the previous case cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(NavMeshFile::load(bytes, c.key, {}, error));
    EXPECT_FALSE(error.empty());
  }

  // On disk, a damaged file does not stop the cache: it bakes, and writes a good file.
  ScratchFolder folder;
  std::filesystem::create_directories(folder.path);
  {
    // The inner scope closes the stream, which flushes the damaged file before the cache looks at
    // the folder.
    std::vector<unsigned char> bytes = good;
    bytes[bytes.size() - 10] ^= 0x40;
    std::ofstream out(folder.path / NavMeshFile::fileName(key), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  NavMeshCache cache;
  cache.setFolders({}, folder.path);
  EXPECT_TRUE(cache.build(wallScene(), {}));
  EXPECT_EQ(cache.bakeCount(), 1);
  std::ifstream in(folder.path / NavMeshFile::fileName(key), std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> rewritten((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The same flipped byte was refused above, so loading under this key shows that the file has
  // been replaced.
  EXPECT_TRUE(NavMeshFile::load(rewritten, key, {}, error)) << error;
}

}  // namespace
}  // namespace bv::navigation

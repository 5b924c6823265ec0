// Every named resource the game registers can be loaded: prefabs build, assets exist, and the
// pictures and sounds they name were baked. A name that loads nothing shows up in play only as a
// tile without a face or a silent match.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "tests/TestWorld.h"

namespace {

class ResourcesTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        engine::Resources::SetAssetRoot(TRITILE_ASSET_DIR);
        TestWorld::SetUp();
    }
};

// The files an asset reads when it is drawn or played.
std::vector<std::string> FilesOf(const engine::Asset& asset) {
    std::vector<std::string> files;
    auto texture = [&files](const std::shared_ptr<engine::Texture>& t) {
        if (t) files.push_back(t->file);
    };
    if (auto* t = dynamic_cast<const engine::Texture*>(&asset)) files.push_back(t->file);
    if (auto* s = dynamic_cast<const engine::Sprite*>(&asset)) texture(s->texture);
    if (auto* m = dynamic_cast<const engine::Material*>(&asset)) texture(m->mainTexture);
    if (auto* a = dynamic_cast<const engine::AudioClip*>(&asset)) files.push_back(a->file);
    return files;
}

TEST_F(ResourcesTest, EveryRegisteredNameLoads) {
    const std::vector<std::string> names = engine::Resources::Names();
    ASSERT_GT(names.size(), 200u) << "the game registers its faces, sprites, sounds and prefabs";
    int prefabs = 0, files = 0;
    for (const std::string& name : names) {
        if (const engine::Prefab* prefab = engine::Resources::LoadPrefab(name)) {
            engine::GameObject* root = engine::Instantiate(prefab);
            EXPECT_NE(root, nullptr) << name << ": the prefab builds nothing";
            if (root) engine::Destroy(root);
            ++prefabs;
            continue;
        }
        const std::shared_ptr<engine::Asset> asset = engine::Resources::LoadAsset(name);
        ASSERT_NE(asset, nullptr) << name << ": registered, but loads nothing";
        for (const std::string& file : FilesOf(*asset)) {
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << name << ": " << file << " was not baked";
            ++files;
        }
    }
    engine::World::Current().RunFrame(1.0f / 60.0f);
    EXPECT_GT(prefabs, 0);
    EXPECT_GT(files, 100);
}

}  // namespace

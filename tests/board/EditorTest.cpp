// The level editor's file: tiles under "EditorMastObjs" saved as records and loaded back.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "levels/LevelFormat.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Gives each test a data directory of its own by redirecting the persistent data path, so that
// mjdefs.txt never mixes with another test's file or a player's. Tests put tiles under the editor
// parent or write the file by hand, send the save or load message to the board, and then compare
// the file, the tiles or the log.
class EditorTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and the name is
        // final only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tritile-board-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        savedDataPath_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir_);
        BuildScene();
        editor = engine::GameObject::Find("EditorMastObjs");
    }
    // The data path is global and is put back first, so nothing later points into the removed
    // directory. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        engine::Application::SetPersistentDataPath(savedDataPath_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        BoardFixture::TearDown();
    }

    std::string FilePath() const { return dir_ + "/mjdefs.txt"; }
    // Binary mode keeps line ends as they were written. A missing file reads as an empty string.
    std::string ReadBack() const {
        std::ifstream in(FilePath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the board is asked to load it.
    void Write(const std::string& text) const { std::ofstream(FilePath(), std::ios::binary) << text; }

    // The pose is set after parenting and in local terms, because records hold places relative to
    // the editor parent.
    engine::GameObject* Place(const std::string& name, engine::Vector3 local, engine::Vector3 euler) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetParent(editor->transform(), false);
        o->transform()->SetLocalPosition(local);
        o->transform()->SetLocalEulerAngles(euler);
        return o;
    }
    // Tiles about to be destroyed still hang under the parent and are left out. The order is that
    // of the children, which the tests rely on when they index the result.
    std::vector<engine::GameObject*> EditorTiles() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : editor->transform()->children())
            if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
        return out;
    }

    // Dangles once a test has destroyed the parent; EditorTiles must not be called after that.
    engine::GameObject* editor = nullptr;

private:
    std::string dir_;
    std::string savedDataPath_;
};

}  // namespace

// Places are stored in hundredths after adding 100, 10 and 100 to x, y and z, angles in tenths of
// a degree: x = -4 gives 96.00 and so 09600, and 270 gives 2700. The x of CubeBox0, 99.995 once
// shifted, lands on the lower neighbour 09999. The turn of 359.995 rounds up to a full circle and
// is written as 0000.
TEST_F(EditorTest, SavesEachTileAsAQuotedRecord) {
    Place("Cell:0007", {-4.0f, 8.0f, 2.5f}, {270.0f, 90.0f, 0.0f});
    Place("Marker", {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});  // not a tile: no record, no number
    Place("CubeBox0", {-0.005f, 0.0f, 0.0f}, {270.0f, 0.0f, 0.0f});
    Place("Cell:0001", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 359.995f});
    scripts->SendMessage("EditorSaveData", 0);
    EXPECT_TRUE(log->Contains("EditorSaveData"));
    EXPECT_EQ(ReadBack(),
              "\"000,0001,09600,01800,10250,2700,0900,0000*\"+\n"
              "\"000,0002,09999,01000,10000,2700,0000,0000*\"+\n"
              "\"000,0003,10000,01000,10000,0000,0000,0000*\"+\n");
    // The finished save leaves no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

// These take values that already include the offset. 100.07 has no exact float form and still must
// not slip to 10006. Only the position text ends in a comma, so the rotation can be appended
// directly.
TEST_F(EditorTest, FieldEncoders) {
    EXPECT_EQ(board::MakeCube::PositionToString(96.0f, 18.0f, 102.5f), "09600,01800,10250,");
    EXPECT_EQ(board::MakeCube::PositionToString(100.07f, 10.0f, 0.0f), "10007,01000,00000,");
    EXPECT_EQ(board::MakeCube::RotateToString(269.99f, 359.995f, 90.0f), "2700,0000,0900");
    // A record has no sign and five digits: what lies beyond is held at the edge, never wrapped.
    EXPECT_EQ(board::MakeCube::PositionToString(-50.0f, 1e9f, std::nanf("")), "00000,99999,00000,");
}

TEST_F(EditorTest, SavedTilesLoadBackAsTilesOfOneFace) {
    // Chosen to lie on the record's grid of hundredths and tenths, so that the trip through the
    // file can lose no more than one step.
    const engine::Vector3 places[] = {{-4.0f, 8.0f, 2.5f}, {2.2f, 0.0f, -6.6f}, {0.0f, 16.0f, 0.0f}};
    const engine::Vector3 turns[] = {{270, 90, 0}, {342, 0, 90}, {270, 0, 0}};
    for (int i = 0; i < 3; ++i) Place("Cell:" + std::to_string(i), places[i], turns[i]);
    scripts->SendMessage("EditorSaveData", 0);
    scripts->SendMessage("EditorLoadData", 0);
    Frames(1);
    EXPECT_TRUE(log->Contains("DemoLoadDatas = mjdefs.txt"));
    const auto tiles = EditorTiles();
    ASSERT_EQ(tiles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles[i]->name(), CellName(i));
        EXPECT_EQ(Tile(i), tiles[i]);
        EXPECT_EQ(board()->Cells[i].Type, 23);
        EXPECT_EQ(FaceMaterial(i), "Cells/Material/Normal/Mahjong/mjpng_c7");
        // A coordinate may come back one hundredth off; the extra thousandth is for float noise.
        EXPECT_LT(glm::length(tiles[i]->transform()->localPosition() - places[i]), 0.011f) << i;
        const engine::Quaternion want = engine::EulerToQuaternion(turns[i]);
        // A quaternion and its negative are the same turn, hence the absolute value.
        EXPECT_GT(std::abs(glm::dot(tiles[i]->transform()->rotation(), want)), 0.99999f) << i;
        EXPECT_EQ(tiles[i]->GetComponent<board::PathFollower>(), nullptr) << "loaded tiles do not fly in";
    }
    // They play like tiles: three of one face make a match.
    TapCell(0);
    TapCell(1);
    // After a second tile the board ignores taps for a moment; a third tap sent at once would be
    // lost.
    Frames(7);
    TapCell(2);
    EXPECT_EQ(play::PlayScript::CurrentScore, 10);
}

// Three lines survive: the one ending in a carriage return, the one in single quotes with blanks
// around it, and the one with too many digits. Cells are numbered in the order loaded, so the
// record marked 0005 becomes the second tile, at x = 102.20 - 100 = 2.2.
TEST_F(EditorTest, LoadSkipsCommentsShortLinesAndNonRecords) {
    const std::string good = "000,0001,10000,01000,10000,2700,0000,0000*";
    Write(
        "// a comment line\n"
        "/\"" +
        good +
        "\"+\n"  // a comment whatever follows
        "\n"
        "\"000,0002,10000,01000\"+\n"                            // too short
        "\"000,0003,10000;01000;10000;2700;0000;0000;0000\"+\n"  // long enough, too few fields
        "\"" +
        good +
        "\"+\r\n"  // written on another system
        "  '000,0005,10220,01000,10000,2700,0000,0000*'+ z\n"
        "000,0006,99999999999999999999999,01000,10000,2700,0000,0000*\n");  // overlong digits
    Place("Old", {0, 0, 0}, {0, 0, 0});
    scripts->SendMessage("EditorLoadData", 0);
    Frames(1);
    const auto tiles = EditorTiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->name(), "Cell:0000");
    EXPECT_LT(glm::length(tiles[1]->transform()->localPosition() - engine::Vector3(2.2f, 0, 0)), 1e-3f);
    EXPECT_EQ(tiles[2]->name(), "Cell:0002");
    EXPECT_TRUE(std::isfinite(tiles[2]->transform()->localPosition().x));
    // The overlong field is read as a huge but finite number, so the tile is placed far away and
    // not dropped.
    EXPECT_GT(tiles[2]->transform()->localPosition().x, 1e6f);
    EXPECT_EQ(engine::GameObject::Find("Old"), nullptr) << "the load replaces what was there";
}

// The same record is repeated because only the count matters: 805 lines against room for 800.
TEST_F(EditorTest, LoadStopsAtTheBoardsCapacity) {
    std::string text;
    for (int i = 0; i < board::MakeCube::kMaxTiles + 5; ++i) text += "\"" + Record(i + 1, {}) + "*\"+\n";
    Write(text);
    scripts->SendMessage("EditorLoadData", 0);
    EXPECT_EQ(EditorTiles().size(), static_cast<size_t>(board::MakeCube::kMaxTiles));
    EXPECT_TRUE(
        log->Contains("EditorLoadData: mjdefs.txt holds more than 800 tiles; the rest are not loaded, "
                      "and saving over it is refused"));
    EXPECT_NE(engine::GameObject::Find("Cell:0799"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Cell:0800"), nullptr);

    // Saving would write back only what was loaded: it is refused, and the file kept whole.
    scripts->SendMessage("EditorSaveData", 0);
    EXPECT_EQ(ReadBack(), text);
    EXPECT_TRUE(
        log->Contains("EditorSaveData: mjdefs.txt holds 805 tiles, more than the 800 the editor loads; not "
                      "saved, so that none of them is lost (move the file away to save these tiles)"));
}

// The old tiles are cleared only when there is a file to replace them; the log line comes either
// way.
TEST_F(EditorTest, MissingFileLoadsNothingAndTouchesNothing) {
    Place("Cell:0000", {0, 0, 0}, {0, 0, 0});
    scripts->SendMessage("EditorLoadData", 0);
    Frames(1);
    EXPECT_TRUE(log->Contains("DemoLoadDatas = mjdefs.txt"));
    EXPECT_EQ(EditorTiles().size(), 1u);
}

// A frame has to pass before the destroyed parent can no longer be found. Saving then must not
// replace the file with an empty one.
TEST_F(EditorTest, SaveWithoutTheEditorParentKeepsTheOldFile) {
    Write("\"000,0001,10000,01000,10000,2700,0000,0000*\"+\n");
    engine::Destroy(editor);
    Frames(1);
    scripts->SendMessage("EditorSaveData", 0);
    EXPECT_EQ(ReadBack(), "\"000,0001,10000,01000,10000,2700,0000,0000*\"+\n");
    EXPECT_TRUE(log->Contains("EditorSaveData: no EditorMastObjs in this scene; mjdefs.txt is left as it was"));
    scripts->SendMessage("EditorLoadData", 0);
    EXPECT_TRUE(log->Contains("EditorLoadData: no EditorMastObjs in this scene; nothing loaded"));
}

// -150 + 100 is -50, which a record without a sign cannot hold, so x is stored as 00000 and would
// load back as -100.
TEST_F(EditorTest, TileOutsideTheRecordRangeIsSavedAtTheEdgeWithANote) {
    Place("Cell:0000", {-150.0f, 0.0f, 0.0f}, {270, 0, 0});
    scripts->SendMessage("EditorSaveData", 0);
    EXPECT_EQ(ReadBack(), "\"000,0001,00000,01000,10000,2700,0000,0000*\"+\n");
    EXPECT_TRUE(log->Contains(
        "EditorSaveData: Cell:0000 lies outside what a tile record can hold; saved at the nearest place it can"));
}

TEST_F(EditorTest, SavedFileIsALevelOnceEnded) {
    for (int i = 0; i < 3; ++i) Place("Cell:" + std::to_string(i), {2.2f * i, 0, 0}, {270, 0, 0});
    scripts->SendMessage("EditorSaveData", 0);
    std::string level;
    std::istringstream lines(ReadBack());
    // Cuts the opening quote and the closing quote with its plus sign: a line of 45 characters
    // leaves the 42 of the record, with its star. The added z closes the list and is not counted
    // as a tile.
    for (std::string line; std::getline(lines, line);) level += line.substr(1, line.size() - 3);
    level += "z";
    EXPECT_EQ(levels::LevelTileCount(level), 3);
    board()->BuildLevel(0, level);
    EXPECT_EQ(board::MakeCube::CardAmount, 3);
}

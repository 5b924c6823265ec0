// levelgen: builds the three level tables from shape families.
//
//   levelgen --out DIR      writes DIR/LevelTable0.cpp, LevelTableC0.cpp, LevelTableC1.cpp,
//                           LevelCatalog.cpp and a readable summary DIR/levels.txt
//   levelgen --render DIR   draws contact sheets of the tables into DIR (PNG, 50 levels each)
//   levelgen --render DIR --family NAME
//                           draws the raw candidates of one family (LEVELGEN_MAX of them,
//                           default 12, seen from tilt LEVELGEN_TILT) and lists their clashes
//   LEVELGEN_STATS=1        prints how many candidates each family offers and why some fail
//
// Every family offers many candidate shapes (sizes, spacings, variants). Each table then
// takes, level by level, an unused candidate close to its growing target tile count,
// preferring families it has not used lately. Every level taken passes the level checker,
// reachability included, so a shape that hides a tile can never reach the game.
// The output depends only on this program's sources.
#include "Render.h"
#include "Shape.h"

#include "levels/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace levelgen {
namespace {

struct Candidate {
    Shape S;
    std::string Level;
    int Count = 0;
    bool Used = false;
    bool Rejected = false;
};

// Broad kinds of shape: the tables also avoid running several of one kind in a row.
std::string KindOf(const std::string& family) {
    static const std::map<std::string, std::string> kinds = [] {
        std::map<std::string, std::string> k;
        for (const char* f :
             {"vase", "goblet", "hourglass", "gem", "spinning top", "bell", "egg", "onion dome", "bottle", "mushroom",
              "saucer", "cone", "chess pawn", "lantern", "spindle", "bowl", "dome", "globe"})
            k[f] = "turned";
        for (const char* f : {"letter", "number", "word", "word drum"}) k[f] = "text";
        for (const char* f :
             {"target", "wheel", "wheels", "armillary", "donut", "crown", "starburst", "ferris wheel", "birdcage"})
            k[f] = "ring";
        for (const char* f : {"square tower", "round tower", "drum", "windmill", "rocket", "pagoda", "castle"})
            k[f] = "tower";
        for (const char* f : {"step pyramid", "funnel", "diamond steps", "pyramid frame"}) k[f] = "pyramid";
        for (const char* f : {"hollow box", "cube frame", "jack", "jungle gym"}) k[f] = "box";
        for (const char* f :
             {"helix", "double helix", "twin helix", "seashell", "spring", "spiral staircase", "spiral", "galaxy"})
            k[f] = "spiral";
        for (const char* f : {"house", "temple", "arch", "tunnel", "arcade", "aqueduct", "arch bridge",
                              "suspension bridge", "beam bridge", "stairs", "mountain stairs"})
            k[f] = "building";
        for (const char* f : {"fir tree", "round tree", "wave wall", "flag", "ripple"}) k[f] = "nature";
        return k;
    }();
    const auto it = kinds.find(family);
    return it == kinds.end() ? "emblem" : it->second;
}

struct TablePlan {
    std::string Class;    // C++ class holding the table
    std::string Catalog;  // member of LevelCatalog
    int Levels = 0;
    Shape First;
    // Target tile count of level k (k >= 1).
    int (*Target)(int k);
};

int RoundTo3(double v) { return static_cast<int>(std::lround(v / 3.0)) * 3; }

int TargetEasy(int k) {
    if (k == 99) return 123;
    return RoundTo3(51.0 + 72.0 * std::pow(k / 99.0, 1.1));
}
int TargetChallengeA(int k) {
    if (k == 207) return 120;
    return RoundTo3(33.0 + 87.0 * std::pow(k / 207.0, 1.05));
}
int TargetChallengeB(int k) {
    if (k == 1) return 60;
    if (k == 303) return 183;
    return RoundTo3(63.0 + 120.0 * std::pow((k - 2) / 301.0, 1.25));
}

// Cheap checks first; reachability is left for the levels actually taken.
bool Acceptable(const Shape& s, const std::string& level, std::string& why) {
    const int n = static_cast<int>(s.Tiles.size());
    if (n % 3 != 0 || n < 33 || n > 183) {
        why = "count";
        return false;
    }
    for (const GenTile& t : s.Tiles) {
        if (std::fabs(t.Pos.x) > 11.0 || std::fabs(t.Pos.z) > 11.0 || t.Pos.y < -1.2 || t.Pos.y > 21.5) {
            why = "bounds";
            return false;
        }
    }
    levels::LevelCheckOptions quick;
    quick.CheckReachability = false;
    const levels::LevelReport report = levels::CheckLevel(level, quick);
    if (!report.Ok()) {
        why = report.Problems.front();
        return false;
    }
    const std::vector<levels::TileBox> boxes = levels::LevelTileBoxes(level);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (glm::length(boxes[i].Centre - boxes[j].Centre) < 1.85f) {
                why = "crowded";
                return false;
            }
        }
    }
    if (!levels::FindOverlappingTiles(boxes).empty()) {
        why = "overlap";
        return false;
    }
    return true;
}

// Drops later tiles that crowd or interpenetrate earlier ones: tilted rings meeting near
// a pole or a sharp bend of a profile. A shape that would lose much is refused instead.
bool Repair(Shape& s) {
    const std::size_t before = s.Tiles.size();
    for (int pass = 0; pass < 4; ++pass) {
        const std::vector<levels::TileBox> boxes = levels::LevelTileBoxes(EncodeLevel(s));
        std::vector<bool> drop(boxes.size(), false);
        bool any = false;
        for (const auto& [a, b] : levels::FindOverlappingTiles(boxes)) {
            if (!drop[static_cast<std::size_t>(a - 1)]) {
                drop[static_cast<std::size_t>(b - 1)] = true;
                any = true;
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!drop[i] && !drop[j] && glm::length(boxes[i].Centre - boxes[j].Centre) < 1.85f) {
                    drop[j] = true;
                    any = true;
                }
            }
        }
        if (!any) break;
        std::vector<GenTile> kept;
        for (std::size_t i = 0; i < s.Tiles.size(); ++i) {
            if (!drop[i]) kept.push_back(s.Tiles[i]);
        }
        s.Tiles = std::move(kept);
    }
    return s.Tiles.size() * 100 >= before * 88;
}

bool Reachable(const std::string& level) { return levels::FindHiddenTiles(levels::LevelTileBoxes(level)).empty(); }

std::string CEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

struct Chosen {
    const Shape* S;
    std::string Level;
};

void WriteTable(const std::string& dir, const TablePlan& plan, const std::vector<Chosen>& levels) {
    std::ostringstream o;
    o << "// Generated by tools/levelgen. Do not edit: change the generator instead.\n";
    o << "#include \"levels/" << plan.Class << ".h\"\n\n";
    o << "const char* const levels::" << plan.Class << "::TabDef0[] = {\n";
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const Chosen& c = levels[k];
        o << "    // " << k << ": " << c.S->Family << " (" << c.S->Variant << "), " << c.S->Tiles.size() << " tiles\n";
        // One record a line; adjacent literals join into one string.
        std::size_t begin = 0;
        while (begin < c.Level.size()) {
            std::size_t end = c.Level.find('*', begin);
            end = (end == std::string::npos) ? c.Level.size() : end + 1;
            o << "    \"" << c.Level.substr(begin, end - begin) << "\"";
            begin = end;
            o << (begin < c.Level.size() ? "\n" : ",\n");
        }
    }
    o << "};\n\nconst int levels::" << plan.Class << "::Count = " << levels.size() << ";\n";
    std::ofstream f(dir + "/" + plan.Class + ".cpp", std::ios::binary);
    f << o.str();
    if (!f) {
        std::cerr << "levelgen: cannot write " << dir << "/" << plan.Class << ".cpp\n";
        std::exit(1);
    }
}

struct Options {
    std::string OutDir;
    std::string RenderDir;     // contact sheets of the tables
    std::string RenderFamily;  // contact sheet of one family's raw candidates
};

int Run(const Options& opt) {
    const std::string& dir = opt.OutDir;
    Candidates shapes;
    AddTowerFamilies(shapes);
    AddPyramidFamilies(shapes);
    AddBoxFamilies(shapes);
    AddRoundFamilies(shapes);
    AddLatheFamilies(shapes);
    AddSpiralFamilies(shapes);
    AddBuildingFamilies(shapes);
    AddFlatFamilies(shapes);
    AddLetterFamilies(shapes);

    if (!opt.RenderFamily.empty()) {
        std::vector<std::string> raw;
        for (Shape s : shapes) {
            if (s.Family != opt.RenderFamily) continue;
            Normalise(s);
            raw.push_back(EncodeLevel(s));
            std::cerr << raw.size() - 1 << ": " << s.Variant << ", " << s.Tiles.size() << " tiles\n";
            const std::vector<levels::TileBox> boxes = levels::LevelTileBoxes(raw.back());
            int shown = 0;
            for (const auto& [a, b] : levels::FindOverlappingTiles(boxes)) {
                if (shown++ >= 4) break;
                const GenTile& ta = s.Tiles[static_cast<std::size_t>(a - 1)];
                const GenTile& tb = s.Tiles[static_cast<std::size_t>(b - 1)];
                std::fprintf(stderr,
                             "   overlap %d (%.2f %.2f %.2f | %.1f %.1f %.1f) %d (%.2f %.2f %.2f | %.1f %.1f %.1f)\n",
                             a, ta.Pos.x, ta.Pos.y, ta.Pos.z, ta.Euler.x, ta.Euler.y, ta.Euler.z, b, tb.Pos.x, tb.Pos.y,
                             tb.Pos.z, tb.Euler.x, tb.Euler.y, tb.Euler.z);
            }
            if (raw.size() ==
                static_cast<std::size_t>(std::atoi(std::getenv("LEVELGEN_MAX") ? std::getenv("LEVELGEN_MAX") : "12")))
                break;
        }
        const float tilt =
            std::getenv("LEVELGEN_TILT") ? static_cast<float>(std::atof(std::getenv("LEVELGEN_TILT"))) : 25.0f;
        return RenderSheet(opt.RenderDir + "/family.png", raw, 6, 300, 30.0f, tilt) ? 0 : 1;
    }

    std::vector<Candidate> pool;
    std::set<std::string> seen;
    std::map<std::string, std::map<std::string, int>> rejections;
    std::map<std::string, int> offered;
    for (Shape& s : shapes) {
        Normalise(s);
        ++offered[s.Family];
        std::string why;
        if (!Repair(s)) {
            ++rejections[s.Family]["too many clashing tiles"];
            continue;
        }
        std::string level = EncodeLevel(s);
        if (!Acceptable(s, level, why)) {
            ++rejections[s.Family][why.substr(0, 40)];
            continue;
        }
        if (!seen.insert(level).second) continue;
        Candidate c;
        c.Count = static_cast<int>(s.Tiles.size());
        c.Level = std::move(level);
        c.S = std::move(s);
        pool.push_back(std::move(c));
    }

    if (std::getenv("LEVELGEN_STATS")) {
        std::map<int, int> byCount;
        for (const Candidate& c : pool) ++byCount[c.Count / 10 * 10];
        for (const auto& [bucket, n] : byCount) std::cerr << "  " << bucket << "..: " << n << "\n";
        std::map<std::string, int> big;
        for (const Candidate& c : pool) {
            if (c.Count >= 150) ++big[c.S.Family];
        }
        std::cerr << "150 tiles or more:";
        for (const auto& [family, n] : big) std::cerr << " " << family << " " << n << ";";
        std::cerr << "\n";
        for (const auto& [family, n] : offered) {
            int kept = 0;
            for (const Candidate& c : pool) kept += c.S.Family == family;
            std::cerr << family << ": offered " << n << ", kept " << kept;
            for (const auto& [why, count] : rejections[family]) std::cerr << "; " << count << "x " << why;
            std::cerr << "\n";
        }
    }

    const TablePlan plans[] = {
        {"LevelTable0", "Table0", 100, FirstLevelEasy(), TargetEasy},
        {"LevelTableC0", "TableC0", 208, FirstLevelChallengeA(), TargetChallengeA},
        {"LevelTableC1", "TableC1", 304, FirstLevelChallengeB(), TargetChallengeB},
    };

    std::ostringstream summary;
    std::ostringstream catalog;
    catalog << "// Generated by tools/levelgen. Do not edit: change the generator instead.\n";
    catalog << "#include \"levels/LevelCatalog.h\"\n";
    std::map<std::string, int> globalUse;
    int reachRejects = 0;

    for (const TablePlan& plan : plans) {
        std::vector<Chosen> chosen;
        const std::string firstLevel = EncodeLevel(plan.First);
        std::string why;
        if (!Acceptable(plan.First, firstLevel, why) || !Reachable(firstLevel)) {
            std::cerr << "levelgen: the first level of " << plan.Class << " breaks a rule: " << why << "\n";
            return 1;
        }
        chosen.push_back({&plan.First, firstLevel});
        std::map<std::string, int> tableUse;
        std::map<std::string, int> kindUse;
        std::vector<std::string> recent{plan.First.Family};
        for (int k = 1; k < plan.Levels; ++k) {
            const int target = plan.Target(k);
            const bool exact = (k == plan.Levels - 1) || (k == 1 && plan.Target == TargetChallengeB);
            Candidate* best = nullptr;
            for (;;) {
                best = nullptr;
                double bestScore = 1e30;
                for (Candidate& c : pool) {
                    if (c.Used || c.Rejected) continue;
                    const int diff = std::abs(c.Count - target);
                    if (exact ? diff != 0 : diff > 6) continue;
                    double score = diff * 1.5;
                    const auto r = std::find(recent.rbegin(), recent.rend(), c.S.Family);
                    if (r != recent.rend()) score += 40.0 - 4.0 * static_cast<double>(r - recent.rbegin());
                    const std::string kind = KindOf(c.S.Family);
                    for (std::size_t back = 0; back < 2 && back < recent.size(); ++back) {
                        if (KindOf(recent[recent.size() - 1 - back]) == kind)
                            score += 14.0 - 6.0 * static_cast<double>(back);
                    }
                    score += 4.0 * tableUse[c.S.Family] + 1.0 * globalUse[c.S.Family] + 1.2 * kindUse[kind];
                    if (score < bestScore) {
                        bestScore = score;
                        best = &c;
                    }
                }
                if (!best) break;
                if (Reachable(best->Level)) break;
                best->Rejected = true;
                ++reachRejects;
            }
            if (!best) {
                std::cerr << "levelgen: no shape left for level " << k << " of " << plan.Class << " (about " << target
                          << " tiles)\n";
                std::map<int, int> left;
                for (const Candidate& c : pool) {
                    if (!c.Used && !c.Rejected) ++left[c.Count / 10 * 10];
                }
                for (const auto& [bucket, n] : left) std::cerr << "  " << bucket << "..: " << n << " unused\n";
                return 1;
            }
            best->Used = true;
            ++tableUse[best->S.Family];
            ++kindUse[KindOf(best->S.Family)];
            ++globalUse[best->S.Family];
            recent.push_back(best->S.Family);
            if (recent.size() > 10) recent.erase(recent.begin());
            chosen.push_back({&best->S, best->Level});
        }
        if (!dir.empty()) WriteTable(dir, plan, chosen);
        if (!opt.RenderDir.empty()) {
            for (std::size_t page = 0; page * 50 < chosen.size(); ++page) {
                std::vector<std::string> levels;
                for (std::size_t k = page * 50; k < std::min(chosen.size(), page * 50 + 50); ++k)
                    levels.push_back(chosen[k].Level);
                RenderSheet(opt.RenderDir + "/" + plan.Class + "_" + std::to_string(page) + ".png", levels, 10, 200,
                            30.0f, 25.0f);
            }
        }

        catalog << "\nconst levels::LevelInfo levels::LevelCatalog::" << plan.Catalog << "[] = {\n";
        summary << "== " << plan.Class << " (" << chosen.size() << " levels)\n";
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const Shape& s = *chosen[k].S;
            catalog << "    {\"" << CEscape(s.Family) << "\", \"" << CEscape(s.Variant) << "\"},\n";
            char line[256];
            std::snprintf(line, sizeof line, "%4zu %4zu  %-18s %s\n", k, s.Tiles.size(), s.Family.c_str(),
                          s.Variant.c_str());
            summary << line;
        }
        catalog << "};\n";
    }

    summary << "\n== pool: " << pool.size() << " shapes, " << reachRejects << " dropped for unreachable tiles\n";
    for (const auto& [family, n] : offered) {
        summary << family << ": offered " << n;
        int kept = 0;
        for (const Candidate& c : pool) kept += c.S.Family == family;
        summary << ", kept " << kept << ", used " << globalUse[family];
        for (const auto& [why, count] : rejections[family]) summary << "; " << count << "x " << why;
        summary << "\n";
    }

    if (dir.empty()) {
        std::cerr << summary.str();
        return 0;
    }
    std::ofstream cat(dir + "/LevelCatalog.cpp", std::ios::binary);
    cat << catalog.str();
    std::ofstream sum(dir + "/levels.txt", std::ios::binary);
    sum << summary.str();
    if (!cat || !sum) {
        std::cerr << "levelgen: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace levelgen

int main(int argc, char** argv) {
    levelgen::Options opt;
    const char* usage = "usage: levelgen --out DIR [--render DIR [--family NAME]]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            opt.OutDir = argv[++i];
        } else if (arg == "--render" && i + 1 < argc) {
            opt.RenderDir = argv[++i];
        } else if (arg == "--family" && i + 1 < argc) {
            opt.RenderFamily = argv[++i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if ((opt.OutDir.empty() && opt.RenderDir.empty()) || (!opt.RenderFamily.empty() && opt.RenderDir.empty())) {
        std::cerr << usage;
        return 2;
    }
    return levelgen::Run(opt);
}

// Navigation builds are bounded: ground too wide for the grid is refused with advice that can be
// followed, wide ground that can be built is built without waiting on thousands of outline
// corners, and a scene whose ground is refused still runs, its agents standing.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_fixture.h"
#include "support/fixture_file.h"

namespace {

using namespace kestrel;

class NavBuildBounds : public EngineTest {
protected:
    NavigationWorld& world() { return engine->subsystem<NavigationWorld>(); }
    int navigationLines(const std::string& text) {
        int count = 0;
        for (const LogLine& line : log().lines())
            count +=
                line.text.find("navigation: ") == 0 && line.text.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(NavBuildBounds, GroundTooWideEvenAtTheLargestCellIsRefusedWithAdviceAndTheSceneRuns) {
    openScene(fixtureFile("bad/navigation/ground-40km.json"));
    EXPECT_EQ(navigationLines("navigation: Wide Ground: the walkable ground spans"), 1);
    EXPECT_FALSE(world().hasMesh());
    EXPECT_EQ(navigationLines("the walkable ground spans 40000 x 40000 m, more than 2048 cells a "
                              "side even at the largest cellSize (10); make less of it walkable "
                              "(at most 20480 m a side): mark the far ground not walkable"),
              1);
    frames(3);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 300) << "megabytes at the peak";
}

TEST_F(NavBuildBounds, GroundTooWideForItsCellSizeNamesTheCellSizeThatFits) {
    const std::string scene = std::regex_replace(fixtureFile("bad/navigation/ground-5km.json"),
                                                 std::regex("\"cellSize\": 10"), "\"cellSize\": 1");
    openScene(scene);
    EXPECT_FALSE(world().hasMesh());
    EXPECT_EQ(navigationLines("the walkable ground spans 5000 x 5000 m, more than 2048 cells a "
                              "side at cellSize 1; raise cellSize to 2.45 or more"),
              1);
}

// A strip 5 km long and 2 m wide has few cells but outlines 20000 cells long, whose contours took
// as long as the largest square ground (found by fuzzing): each side is bounded, not the area.
TEST_F(NavBuildBounds, AStripLongerThanTheGridIsRefusedLikeWideGround) {
    const std::string scene =
        std::regex_replace(std::regex_replace(fixtureFile("bad/navigation/ground-5km.json"),
                                              std::regex("\"cellSize\": 10"), "\"cellSize\": 0.25"),
                           std::regex("5000, 1, 5000"), "5000, 1, 2");
    openScene(scene);
    EXPECT_FALSE(world().hasMesh());
    EXPECT_EQ(navigationLines("the walkable ground spans 5000 x 2 m, more than 2048 cells a side "
                              "at cellSize 0.25; raise cellSize to 2.45 or more"),
              1);
}

// At cellSize 10 the edges of 5 km of ground were cut every cell: outlines of 2000 corners, whose
// polygons took the better part of a minute. Built unsplit, it is one polygon.
TEST_F(NavBuildBounds, WideGroundAtLargeCellsIsBuiltFromItsCornersAlone) {
    openScene(fixtureFile("bad/navigation/ground-5km.json"));
    EXPECT_TRUE(world().hasMesh());
    EXPECT_GT(world().polygonCount(), 0);
    EXPECT_LT(world().polygonCount(), 10);
}

// Ground of no area (a collider of size zero, found by fuzzing) and ground at a point that is not
// a number are refused before Recast reads past an empty grid.
TEST(NavBuildInput, GroundOfNoAreaOrNotANumberIsRefused) {
    struct Case {
        Vector3 centre, size;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, "the ground is narrower than one cell (0.25 m): nothing to walk on"},
        {{0, 0, 0}, {0.1f, 1, 40}, "the ground is narrower than one cell"},
        {{std::nanf(""), 0, 0},
         {10, 1, 10},
         "the ground has a corner at a point that is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NavGeometry geometry;
        appendBoxTriangles(c.centre, c.size, Quaternion(1, 0, 0, 0), geometry.vertices,
                           geometry.indices);
        geometry.walkable.assign(geometry.indices.size() / 3, 1);
        NavMeshData data;
        std::string error;
        EXPECT_FALSE(buildNavMeshData(geometry, NavMeshBuildSettings{}, data, error));
        EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
    }
}

}  // namespace

// The car table reader: format, derived wheel values and the files it refuses.
#include "game/CarTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "TempFolder.h"

namespace {

class CarTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        path = folder.path + "/car.txt";
    }
    void Write(const std::string& text) { folder.Write("car.txt", text); }
    TempFolder folder;
    std::string path;
    CarModelNames names[carCapacity] = {};
};

const char* const oneCar = "a_body.x a_lamp.x a_wheel.x 4 4 3 3 3.5 6.5 1.2 0.9 1.1\n";

// Car i of a table of whole cars: its own model names, and i as its engine power.
std::string WholeCar(int i) {
    const std::string n = std::to_string(i);
    return "body" + n + ".x lamp" + n + ".x wheel" + n + ".x 4 4 3 3 3.5 6.5 " + n + " 0.9 1.1\n";
}

std::string WholeCars(int count) {
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; i++) text += WholeCar(i);
    return text;
}

// A one-car table that is whole but for the value of `field` (0..8).
std::string CarWithValue(int field, const std::string& value) {
    std::string values[] = {"4", "4", "3", "3", "3.5", "6.5", "1.2", "0.9", "1.1"};
    values[field] = value;
    std::string text = "1\na.x b.x c.x";
    for (const std::string& v : values) text += " " + v;
    return text + "\n";
}

TEST_F(CarTableFile, ReadsNamesValuesAndLayoutFreely) {
    Write(std::string("2\n") + oneCar + "b.x\tc.x\n d.x\n 5 6 1 2 3 4 5 6 7");
    ASSERT_EQ(ReadCarTable(path.c_str(), names), 1);
    EXPECT_EQ(carCount, 2);
    EXPECT_STREQ(names[0].body, "a_body.x");
    EXPECT_STREQ(names[0].lamp, "a_lamp.x");
    EXPECT_STREQ(names[0].wheel, "a_wheel.x");
    EXPECT_STREQ(names[1].wheel, "d.x");
    const CarParams& a = carParams[0];
    EXPECT_EQ(a.shadowWidth, 3.5);
    EXPECT_EQ(a.shadowLength, 6.5);
    EXPECT_EQ(a.enginePower, 1.2);
    EXPECT_EQ(a.steerRate, 0.9);
    EXPECT_EQ(a.grip, 1.1);
    const CarParams& b = carParams[1];
    EXPECT_EQ(b.frontAxle, 5);
    EXPECT_EQ(b.rearAxle, 6);
    EXPECT_EQ(b.frontHalfTrack, 1);
    EXPECT_EQ(b.rearHalfTrack, 2);
    EXPECT_EQ(b.grip, 7);
}

// Axle 4 and half-track 3 put a wheel 5 from the centre, 36.87 degrees off the heading
// ahead and 143.13 degrees behind; the right wheels mirror the left ones.
TEST(CarWheelGeometry, DistancesAndBearingsFromAxlesAndHalfTracks) {
    CarParams car = {};
    car.frontAxle = 4;
    car.frontHalfTrack = 3;
    car.rearAxle = 4;
    car.rearHalfTrack = 3;
    DeriveWheelGeometry(car);
    const double bearing = std::atan(0.75) * 180 / 3.141592653589793;
    EXPECT_DOUBLE_EQ(car.frontWheelDist, 5);
    EXPECT_DOUBLE_EQ(car.rearWheelDist, 5);
    EXPECT_DOUBLE_EQ(car.frontLeftBearing, bearing);
    EXPECT_DOUBLE_EQ(car.rearLeftBearing, 180 - bearing);
    EXPECT_DOUBLE_EQ(car.frontRightBearing, -bearing);
    EXPECT_DOUBLE_EQ(car.rearRightBearing, bearing - 180);
}

struct BadTable {
    const char* what;
    std::string text;
    int32_t carsRead;
};

TEST_F(CarTableFile, RefusesMalformedTablesKeepingTheWholeCarsRead) {
    const BadTable cases[] = {
        {"negative count", "-1\n", 0},
        {"count not a number", "two\n", 0},
        {"empty file", "", 0},
        {"file ends inside the second car", std::string("2\n") + oneCar + "b.x c.x d.x 1 2 3", 1},
        {"value not a number", std::string("2\n") + oneCar + "b.x c.x d.x 1 2 3 4 5 6 7 8 nine", 1},
        {"value with trailing letters", "1\na.x b.x c.x 1 2 3 4 5 6 7 8 9x", 0},
        {"name of 64 characters", "1\n" + std::string(64, 'n') + " b.x c.x 1 2 3 4 5 6 7 8 9", 0},
    };
    for (const BadTable& bad : cases) {
        Write(bad.text);
        EXPECT_EQ(ReadCarTable(path.c_str(), names), 0) << bad.what;
        EXPECT_EQ(carCount, bad.carsRead) << bad.what;
    }
}

// Each value is refused in a table that is read whole with a finite number in its place.
TEST_F(CarTableFile, RefusesValuesThatAreNotFinite) {
    const struct {
        int field;
        const char* value;
    } cases[] = {{0, "inf"}, {2, "-inf"}, {6, "1e999"}, {8, "nan"}};
    for (const auto& c : cases) {
        Write(CarWithValue(c.field, "2.5"));
        EXPECT_EQ(ReadCarTable(path.c_str(), names), 1) << c.value;
        Write(CarWithValue(c.field, c.value));
        EXPECT_EQ(ReadCarTable(path.c_str(), names), 0) << c.value;
        EXPECT_EQ(carCount, 0) << c.value;
    }
}

// A name table of the ten slots and one past them, which the reader must never reach.
struct NamesWithSpare {
    NamesWithSpare() { std::strcpy(slots[carCapacity].body, "spare"); }
    CarModelNames slots[carCapacity + 1] = {};
};

TEST_F(CarTableFile, ReadsTenWholeCarsIntoTheTenSlots) {
    NamesWithSpare table;
    Write(WholeCars(10));
    ASSERT_EQ(ReadCarTable(path.c_str(), table.slots), 1);
    EXPECT_EQ(carCount, 10);
    EXPECT_STREQ(table.slots[9].body, "body9.x");
    EXPECT_STREQ(table.slots[9].wheel, "wheel9.x");
    EXPECT_EQ(carParams[9].enginePower, 9);
    EXPECT_STREQ(table.slots[carCapacity].body, "spare");
}

// The count is refused before any car is read, so no slot is written, least of all one past
// the tenth.
TEST_F(CarTableFile, RefusesElevenWholeCarsWithoutWritingASlot) {
    NamesWithSpare table;
    for (CarParams& car : carParams) car.enginePower = -1;
    Write(WholeCars(11));
    EXPECT_EQ(ReadCarTable(path.c_str(), table.slots), 0);
    EXPECT_EQ(carCount, 0);
    for (int32_t i = 0; i < carCapacity; i++) {
        EXPECT_EQ(carParams[i].enginePower, -1) << i;
        EXPECT_STREQ(table.slots[i].body, "") << i;
    }
    EXPECT_STREQ(table.slots[carCapacity].body, "spare");
}

TEST_F(CarTableFile, AcceptsNoCarsAndNamesOf63Characters) {
    Write("0\n");
    EXPECT_EQ(ReadCarTable(path.c_str(), names), 1);
    EXPECT_EQ(carCount, 0);
    const std::string longName(63, 'n');
    Write("1\n" + longName + " b.x c.x 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(ReadCarTable(path.c_str(), names), 1);
    EXPECT_EQ(names[0].body, longName);
}

TEST_F(CarTableFile, MissingFileIsRefused) {
    EXPECT_EQ(ReadCarTable((folder.path + "/none.txt").c_str(), names), 0);
    EXPECT_EQ(carCount, 0);
}

// The generated table: at least four cars that differ in engine, steering and grip, each
// narrow enough for the road (half-tracks of render units, 5 to a course unit).
TEST(GeneratedCarTable, FourDistinctCarsThatFitTheRoad) {
    CarModelNames names[carCapacity] = {};
    ASSERT_EQ(ReadCarTable(VMQ_RUN_DIR "/data/car.txt", names), 1);
    ASSERT_GE(carCount, 4);
    for (int32_t i = 0; i < carCount; i++) {
        const CarParams& car = carParams[i];
        EXPECT_LT(car.frontHalfTrack / 5, 0.8) << i;
        EXPECT_LT(car.rearHalfTrack / 5, 0.8) << i;
        EXPECT_EQ(std::string(names[i].body), "car" + std::to_string(i) + "_body.x");
        for (int32_t j = 0; j < i; j++) {
            EXPECT_NE(car.enginePower, carParams[j].enginePower) << i << " " << j;
            EXPECT_NE(car.steerRate, carParams[j].steerRate) << i << " " << j;
            EXPECT_NE(car.grip, carParams[j].grip) << i << " " << j;
        }
    }
}

}  // namespace

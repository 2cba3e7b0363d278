// The sky model and the car models. The cars fit the car table "car.txt" written before them;
// six cars are always made (car0..car5) so that the table can grow, those it does not list with
// the usual axle positions.
#include <cstdio>
#include <vector>

#include "Content.h"
#include "XWriterCars.h"
#include "XWriterSky.h"

namespace {

constexpr int kCarsMade = 6;

}  // namespace

bool WriteModels(const std::string& dataDir) {
    if (!WriteSky(dataDir)) return false;
    std::vector<CarFit> fits;
    if (!ReadCarFits(dataDir + "/car.txt", fits))
        std::fprintf(stderr, "vmq_content: the car models are built for the usual axle positions\n");
    for (int car = 0; car < kCarsMade || car < int(fits.size()); ++car) {
        CarFit fit = car < int(fits.size()) ? fits[car] : DefaultCarFit(car);
        if (!WriteCarModels(dataDir, car, fit)) return false;
    }
    return true;
}

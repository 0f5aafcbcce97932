#pragma once
// The index (0 to 4) of the car picked in the garage. It lives in the process-wide `Globals`
// record of the saved-progress code; until that record is part of the build, this file keeps a
// stand-in with the same script name ("Globals.selectedCar") so runs can still pick a car.
namespace dravio {

int selectedCarIndex();
void setSelectedCarIndex(int index);

}  // namespace dravio

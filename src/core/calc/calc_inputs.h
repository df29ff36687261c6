#pragma once
// What the performance calculation reads from the program state: the system row of the
// parameter store month by month (monthly values put in place for the month being
// calculated), and the checks that refuse an input the calculation cannot use.

#include <array>
#include <string>

#include "core/calc/solar.h"
#include "core/model/state.h"

namespace pvo::calc {

enum class SystemKind { UtilityInterface = 1, BatteryStorage = 2, StandAlone = 3 };

/// Days of each month (no leap year), [1..12]; [0] unused.
inline constexpr std::array<int, 13> kDaysInMonth = {0,  31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};

/// System rows of a system kind: 8, or 10 for battery storage (capacity and efficiency).
int systemRowCount(SystemKind kind);
/// Array rows of an array kind: flat-plate 3, CPC 6, one-axis 4, two-axis 2.
int arrayRowCount(ArrayKind kind);

/// The system kind of the last Calculate; throws InputError outside 1..3.
SystemKind calculatedSystemKind(const model::ProgramState& state);
/// The current array kind; throws InputError outside 1..4.
ArrayKind currentArrayKind(const model::ProgramState& state);

/// Label of item `item` of the system row of a system kind with an array kind (the text of the
/// input window's row, trailing blanks removed), for messages.
std::string systemRowLabel(SystemKind system, ArrayKind array, int item);

/// Items 0..30 of one store slot as doubles; index = item number.
using ParamVector = std::array<double, model::ParamBlock::kItems>;

/// Puts the month's value of every monthly parameter into the store while a calculation runs,
/// and puts back what each of those items held before when the calculation ends (normally or
/// by an exception), so that afterwards every item holds its monthly marker again.
///
/// A monthly slot MonthData[r] applies when it is present and its owner code
/// c = W * 1000 + T * 100 + I names window W = 1 or 2, kind T = 1..9 and item I = 1..30; its
/// value for month m is written into item (W, T, I). Other owner codes (free slots, codes of
/// no item) are skipped; item 0 holds a slot's unit system and never takes monthly values.
class MonthlyValuesInStore {
 public:
  explicit MonthlyValuesInStore(model::ProgramState& state);
  ~MonthlyValuesInStore();
  MonthlyValuesInStore(const MonthlyValuesInStore&) = delete;
  MonthlyValuesInStore& operator=(const MonthlyValuesInStore&) = delete;

  /// Writes month m's values (1..12) into the store.
  void apply(int month);
  /// Puts the items back as they were; done by the destructor too.
  void restore();
  /// Whether a monthly slot supplies item (window, kind, item).
  bool supplies(int window, int kind, int item) const;

 private:
  struct Target {
    int slot = 0;
    int window = 0;
    int kind = 0;
    int item = 0;
  };
  struct Saved {
    int window = 0;
    int kind = 0;
    int item = 0;
    model::Real48 value;
  };
  model::ProgramState& state_;
  std::array<Target, model::kMonthSlots> targets_{};
  int targetCount_ = 0;
  std::array<Saved, model::kMonthSlots> saved_{};
  int savedCount_ = 0;
  bool restored_ = false;
};

/// Items of the store slot (window, kind) as doubles.
ParamVector readSlot(const model::ParamBlock& params, int window, int kind);

/// Refuses a month's system row that the calculation cannot use, with a message naming the row:
///  - an item that still holds a monthly reference (-990 or below) because its monthly values
///    are missing;
///  - a concentration ratio of 0 or less (CPC and tracking arrays): the radiation on the cell
///    area grows without bound as C tends to 0, so there is no result to give.
/// Throws pvo::InputError.
void checkSystemRow(const ParamVector& p, const MonthlyValuesInStore& monthly, SystemKind system,
                    ArrayKind array, int month);

/// Refuses weather data the calculation cannot use: a value outside its physical range, or a
/// missing radiation, temperature or reflectance (the weather editor's mark of a missing value
/// is -999), as weather::checkWeatherForCalculation() does. Throws pvo::InputError.
void checkLocation(const model::ProgramState& state);
/// The same check with the radiation bounds kept in state.WeatherBounds, computed again only
/// when the record's latitude has changed.
void checkLocation(model::ProgramState& state);

/// The array rows of a month as ArrayGeometry.
ArrayGeometry arrayGeometry(const ParamVector& p, int systemRows, ArrayKind array);

}  // namespace pvo::calc

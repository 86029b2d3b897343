#include "app/log_views.h"

#include "core/console.h"
#include "app/program.h"
#include "core/shared_state.h"
#include "lists/list_view.h"
#include "log/data_file.h"
#include "log/log_lists.h"
#include "screen/screen.h"

namespace {

void ResetViews() {
  mealsView.Reset();
  daysView.Reset();
  weeksView.Reset();
  currentAttr = colorLists;
  console::SetTextAttr(colorLists);
  CursorOff();
  LogRecord* meals = WorkingDayMealList();
  mealsView.ShowList(meals != nullptr ? meals : &mealLists[0]);
  daysView.ShowList(&dayList);
  weeksView.ShowList(&weekList);
}

void ApplyViewState(const ViewStateFields& view) {
  mealsView.SetZoom(view.mealsZoomed != 0);
  daysView.SetZoom(view.daysZoomed != 0);
  weeksView.SetZoom(view.weeksZoomed != 0);
  // The screen of the view that is current, so no other view's frame is
  // ever shown under it.
  CurrentView().DrawScreen(true);
}

void AppendMealLine(LogRecord* meal) { mealsView.AppendLine(meal); }

ViewStateFields ZoomStates() {
  ViewStateFields zoom;
  zoom.mealsZoomed = mealsView.IsZoomed() ? 1 : 0;
  zoom.daysZoomed = daysView.IsZoomed() ? 1 : 0;
  zoom.weeksZoomed = weeksView.IsZoomed() ? 1 : 0;
  return zoom;
}

void RedrawCurrentView() {
  switch (viewMode) {
    case DAYS:
      daysView.DrawScreen(false);
      daysView.ShowList(&dayList);
      break;
    case WEEKS:
      weeksView.DrawScreen(false);
      weeksView.ShowList(&weekList);
      break;
    default:
      mealsView.DrawScreen(false);
      ShowWorkingDayMeals();
      break;
  }
}

}  // namespace

void RegisterLogViewHooks() {
  LogViewHooks hooks;
  hooks.resetViews = ResetViews;
  hooks.applyViewState = ApplyViewState;
  hooks.appendMealLine = AppendMealLine;
  hooks.zoomStates = ZoomStates;
  hooks.redrawCurrentView = RedrawCurrentView;
  SetLogViewHooks(hooks);
}

/*
 * Connects the three list views to the data file code through a table of hooks. The log code calls
 * these functions to reset the views, restore or collect their zoom states, add a meal line or
 * redraw. They work on the shared views object, whose mode tells which view is current.
 */
#include "app/log_views.h"

#include "app/last_log.h"

#include "core/console.h"
#include "lists/list_view.h"
#include "log/data_file.h"
#include "log/log_lists.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

void ResetViews() {
  views.meals.Reset();
  views.days.Reset();
  views.weeks.Reset();
  currentAttr = settings.colors.lists;
  console::SetTextAttr(settings.colors.lists);
  CursorOff();
  LogRecord* meals = WorkingDayMealList();
  // Without a meal list for the working day, the first list is shown, so the view always has a
  // list.
  views.meals.ShowList(meals != nullptr ? meals : &mealLists[0]);
  views.days.ShowList(&dayList);
  views.weeks.ShowList(&weekList);
}

void ApplyViewState(const ViewStateFields& view) {
  views.meals.SetZoom(view.mealsZoomed != 0);
  views.days.SetZoom(view.daysZoomed != 0);
  views.weeks.SetZoom(view.weeksZoomed != 0);
  // The screen of the view that is current, so no other view's frame is
  // ever shown under it.
  CurrentView().DrawScreen(true);
}

void AppendMealLine(LogRecord* meal) { views.meals.AppendLine(meal); }

// The counterpart of ApplyViewState: what is collected here as 1 or 0 is what that function turns
// back into zoom.
ViewStateFields ZoomStates() {
  ViewStateFields zoom;
  zoom.mealsZoomed = views.meals.IsZoomed() ? 1 : 0;
  zoom.daysZoomed = views.days.IsZoomed() ? 1 : 0;
  zoom.weeksZoomed = views.weeks.IsZoomed() ? 1 : 0;
  return zoom;
}

void RedrawCurrentView() {
  switch (views.mode) {
    case DAYS:
      views.days.DrawScreen(false);
      views.days.ShowList(&dayList);
      break;
    case WEEKS:
      views.weeks.DrawScreen(false);
      views.weeks.ShowList(&weekList);
      break;
    default:
      views.meals.DrawScreen(false);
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
  hooks.showingMeals = [] { return views.mode == MEALS; };
  // The log code reports the file it used through this hook, which is how the last log gets
  // remembered.
  hooks.logFileUsed = RememberLastLog;
  SetLogViewHooks(hooks);
}

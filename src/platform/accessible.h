// What assistive technology (a screen reader) is told about controls beyond
// what the toolkit tells by itself. A picture or a label that can be clicked
// (onClick) is a button or a link to it, named by its accessible name (a
// label by its caption when it has none), and its press action clicks it.
#pragma once

#include <QAccessible>

class QWidget;

namespace tb::platform {

// Shows `widget` to assistive technology as `role` rather than as the
// toolkit would. Call before anything asks about the widget.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Makes sure clickable pictures and labels, and widgets given a role, are
// described as above. Called by the controls themselves; safe to call again.
void describeControlsForAccessibility();

} // namespace tb::platform

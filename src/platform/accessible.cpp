#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "platform/forms.h"

namespace tb::platform {

namespace {

constexpr const char* kRole = "tbAccessibleRole";

// A clickable picture or label, or a widget with a role of its own.
class ControlAccessible : public QAccessibleWidget {
  public:
    ControlAccessible(QWidget* w, QAccessible::Role role, std::function<void()>* click)
        : QAccessibleWidget(w, role), click_(click) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget())) s = label->text();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (click_ && *click_) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction() || !click_ || !*click_) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // From the event loop: the assistive technology's call returns
        // first, and a click may open a modal menu.
        QPointer<QWidget> w = widget();
        std::function<void()>* click = click_;
        QTimer::singleShot(0, w, [w, click] {
            if (w && *click) (*click)();
        });
    }

  private:
    std::function<void()>* click_; // a member of the widget: lives as long
};

QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (auto* image = dynamic_cast<Image*>(w); image && image->onClick)
        return new ControlAccessible(w, QAccessible::Button, &image->onClick);
    if (auto* label = dynamic_cast<Label*>(w); label && label->onClick)
        return new ControlAccessible(w, QAccessible::Link, &label->onClick);
    const QVariant role = w->property(kRole);
    if (role.isValid())
        return new ControlAccessible(w, static_cast<QAccessible::Role>(role.toInt()), nullptr);
    return nullptr;
}

} // namespace

void describeControlsForAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    (void)installed;
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    describeControlsForAccessibility();
    widget->setProperty(kRole, static_cast<int>(role));
}

} // namespace tb::platform

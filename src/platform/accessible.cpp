#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "platform/forms.h"

namespace tb::platform {

namespace {

constexpr const char* kRole = "tbAccessibleRole";

// A picture or a label of the forms layer, or a widget with a role of its
// own. Whether a picture or label can be clicked is asked each time: the
// toolkit may describe a control (when its caption is set) before its
// click handler is given.
class ControlAccessible : public QAccessibleWidget {
  public:
    ControlAccessible(QWidget* w, QAccessible::Role plain, QAccessible::Role clickable,
                      std::function<void()>* click)
        : QAccessibleWidget(w, plain), plain_(plain), clickable_(clickable), click_(click) {}

    QAccessible::Role role() const override { return canClick() ? clickable_ : plain_; }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget())) s = label->text();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (canClick()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction() || !canClick()) {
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
    bool canClick() const { return click_ && *click_; }
    QAccessible::Role plain_, clickable_;
    std::function<void()>* click_; // a member of the widget: lives as long
};

QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (auto* image = dynamic_cast<Image*>(w))
        return new ControlAccessible(w, QAccessible::Graphic, QAccessible::Button, &image->onClick);
    if (auto* label = dynamic_cast<Label*>(w))
        return new ControlAccessible(w, QAccessible::StaticText, QAccessible::Link, &label->onClick);
    const QVariant role = w->property(kRole);
    if (role.isValid()) {
        const auto r = static_cast<QAccessible::Role>(role.toInt());
        return new ControlAccessible(w, r, r, nullptr);
    }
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

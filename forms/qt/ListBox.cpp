/*
 * Backs a single-choice list with a QListWidget, which holds the lines and the current row, so
 * nothing is cached beside it. Lines go in and come out as UTF-8. A row the user picks reaches
 * Select through currentRowChanged, while SetItems and SetItemIndex block that signal for the
 * length of their call.
 */
#include "forms/ListBox.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

QListWidget* Widget(const TControl& control) {
    return static_cast<QListWidget*>(control.Native().widget);
}

}  // namespace

TListBox::TListBox(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    auto* list = new QListWidget(ClientOf(owner));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWordWrap(true);
    SetNative(std::make_unique<NativeControl>(NativeControl{list}));
    Place(list, left, top, width, height);
    // The program's own changes are made with the signals blocked: only a person's choice gets
    // here.
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int row) {
        // Row -1 means that no row is current, which is not a choice.
        if (row >= 0) Select();
    });
}

void TListBox::SetItems(const std::vector<std::string>& utf8Lines) {
    const QSignalBlocker quiet(Widget(*this));
    Widget(*this)->clear();
    for (const std::string& line : utf8Lines)
        Widget(*this)->addItem(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
    // Filling the list must leave no line chosen, so ItemIndex returns -1 afterwards.
    Widget(*this)->setCurrentRow(-1);
}

int TListBox::Count() const {
    return Widget(*this)->count();
}

std::string TListBox::Item(int index) const {
    const QListWidgetItem* item = Widget(*this)->item(index);
    // An index outside the list has no item: with three lines, Item(3) returns an empty string.
    if (item == nullptr) return {};
    const QByteArray utf8 = item->text().toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

int TListBox::ItemIndex() const {
    return Widget(*this)->currentRow();
}

void TListBox::SetItemIndex(int index) {
    const QSignalBlocker quiet(Widget(*this));
    Widget(*this)->setCurrentRow(index);
}

}  // namespace geotest::forms

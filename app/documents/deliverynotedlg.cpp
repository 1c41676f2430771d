/*
 * Builds a dialog with a banner and a form of one line edit per delivery-note text, and copies
 * between those edits and the dialog's QString members. The kFields table drives both building and
 * copying: each entry ties a control id and a label to a pointer to member. showEvent fills the
 * edits from the members before the dialog appears, and accept copies the edits back before
 * closing. Cancelling therefore leaves the members as they were.
 */
#include "app/documents/deliverynotedlg.h"

#include "envora/ui/textonpictrue.h"
#include "platform/gdi.h"
#include "widgara/dlgitem.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A text's member and its control, in the order of the form.
struct TextField {
    int id;
    const char* label;
    // A pointer to a QString member, so one loop can read or write whichever text this row belongs
    // to.
    QString CDeliveryNoteDlg::*member;
};

const TextField kFields[] = {
    {CDeliveryNoteDlg::kTitleId, "表单标题", &CDeliveryNoteDlg::m_strTitle},
    {CDeliveryNoteDlg::kNumberId, "单号", &CDeliveryNoteDlg::m_strNumber},
    {CDeliveryNoteDlg::kCustomerId, "客户名称", &CDeliveryNoteDlg::m_strCustomer},
    {CDeliveryNoteDlg::kProjectId, "工程信息", &CDeliveryNoteDlg::m_strProject},
    {CDeliveryNoteDlg::kDeliveryTimeId, "提货时间", &CDeliveryNoteDlg::m_strDeliveryTime},
    {CDeliveryNoteDlg::kPreparerId, "编制者", &CDeliveryNoteDlg::m_strPreparer},
    {CDeliveryNoteDlg::kCheckerId, "校对者", &CDeliveryNoteDlg::m_strChecker},
    {CDeliveryNoteDlg::kCompiledOnId, "编制时间", &CDeliveryNoteDlg::m_strCompiledOn},
};

constexpr int kBannerFontHeight = 200;

} // namespace

CDeliveryNoteDlg::CDeliveryNoteDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("提货单信息编辑"));
    auto* banner = new CVes_TextOnPictrue(this);
    banner->setText(QStringLiteral("进（提）货表单编辑"));
    banner->setFontHeight(kBannerFontHeight);
    banner->setTextColor(platform::gdi::RGB(228, 228, 228));
    widgara::SetDlgCtrlID(banner, kBannerId);

    auto* form = new QFormLayout;
    for (const TextField& field : kFields) {
        auto* edit = new QLineEdit(this);
        widgara::SetDlgCtrlID(edit, field.id);
        form->addRow(QString::fromUtf8(field.label), edit);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDeliveryNoteDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDeliveryNoteDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CDeliveryNoteDlg::~CDeliveryNoteDlg() = default;

void CDeliveryNoteDlg::UpdateData(bool saveAndValidate)
{
    for (const TextField& field : kFields) {
        // The control is found by the id the constructor gave it. The static_cast holds because
        // every id in kFields was given a QLineEdit there.
        auto* edit = static_cast<QLineEdit*>(widgara::GetDlgItem(this, field.id));
        if (saveAndValidate)
            this->*field.member = edit->text();
        else
            edit->setText(this->*field.member);
    }
}

void CDeliveryNoteDlg::showEvent(QShowEvent* event)
{
    UpdateData(false);
    QDialog::showEvent(event);
}

void CDeliveryNoteDlg::accept()
{
    // Copied before QDialog::accept, so the members already hold the edits when exec returns.
    UpdateData(true);
    QDialog::accept();
}

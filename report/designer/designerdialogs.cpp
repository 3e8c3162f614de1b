/*
 * Binds the model's hooks for label properties, band settings and the formula builder to the
 * designer's dialogs, then binds the data dialogs through bindDataDialogs.
 */
#include "designerdialogs.h"

#include "captionform.h"
#include "datadialogbinding.h"
#include "formulaform.h"
#include "repedit.h"
#include "setpanelform.h"

void bindDesignerDialogs()
{
    TRepLabel::repLabelPropsHook() = [](TRepLabel &label) { DoRepLabelProps(label); };
    TRepEdit::setPanelFormHook()
        = [](TBandSettings &settings, TRepEdit &band) { return ShowSetPanelForm(settings, band); };
    TCaptionForm::showCalcsHook() = [](TRepLabel &label) { ShowCalcs(label); };
    bindDataDialogs();
}

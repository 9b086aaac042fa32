#include "calc/handlers.h"

#include "calc/plan.h"
// --- Other calculations: corrective doses and remineralization ---
#include "calc/calculators.h"

namespace zel {

void installHandlers(Form& form) {
    // Header inputs and the phosphate-dose calculator.
    form.setChangeHandler(Edit1, Edit1Change);
    form.setChangeHandler(Edit2, Edit2Change);
    form.setChangeHandler(Edit3, Edit3Change);
    form.setChangeHandler(Edit4, Edit4Change);
    form.setChangeHandler(Edit5, Edit5Change);
    form.setChangeHandler(Edit79, Edit79Change);
    form.setChangeHandler(Edit80, Edit80Change);

    // --- Other calculations: corrective doses and remineralization ---
    form.setChangeHandler(Edit71, Edit71Change);
    form.setChangeHandler(Edit73, Edit73Change);
    form.setChangeHandler(Edit76, Edit76Change);
    form.setChangeHandler(Edit72, Edit72Change);
    form.setChangeHandler(Edit74, Edit74Change);
    form.setChangeHandler(Edit77, Edit77Change);
    form.setChangeHandler(Edit75, Edit75Change);
    form.setChangeHandler(Edit82, Edit82Change);
    form.setChangeHandler(Edit83, Edit83Change);
}

}  // namespace zel

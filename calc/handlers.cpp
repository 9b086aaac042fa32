#include "calc/handlers.h"

#include "calc/plan.h"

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
}

}  // namespace zel

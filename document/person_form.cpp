/*
 * Maps each kind of form field to a tab number from 0 to 4; the field's own number plays no part.
 */
#include "document/person_form.h"

int form_tab(const FormField& field) {
    switch (field.kind) {
        case FormField::first_name:
        case FormField::family_name:
        case FormField::email:
        case FormField::phone:
        case FormField::comments: return 0;
        case FormField::orcid:
        case FormField::isni:
        case FormField::researcher_id:
        case FormField::scopus_author_id: return 1;
        case FormField::link_name:
        case FormField::link_url: return 2;
        case FormField::current_lab: return 3;
        case FormField::previous_lab: return 4;
    }
    // Reached by FormField::state, which has no case above and so shares 0 with the names.
    return 0;
}

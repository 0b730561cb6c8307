#pragma once

#include <QString>
#include <array>

struct WebLink {
    QString name;
    QString url;
};

// What the main window's fields hold, exactly as typed.
struct PersonForm {
    QString first_name;
    QString family_name;
    QString state = QStringLiteral("active");
    QString email;
    QString phone;
    QString comments;
    QString orcid;
    QString isni;
    QString researcher_id;
    QString scopus_author_id;
    std::array<WebLink, 4> links;
};

// A field of the form, or a laboratory slot's button; number counts from 1 where there are several.
struct FormField {
    enum Kind {
        first_name,
        family_name,
        state,
        email,
        phone,
        comments,
        orcid,
        isni,
        researcher_id,
        scopus_author_id,
        link_name,
        link_url,
        current_lab,
        previous_lab,
    };
    Kind kind;
    int number = 0;

    bool operator==(const FormField& other) const {
        return kind == other.kind && number == other.number;
    }
};

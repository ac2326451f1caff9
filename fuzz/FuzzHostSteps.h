// What the host makes of a written exchange file, for targets that compare two files as the
// host reads them rather than byte for byte: every command line other than an attribute
// command, with the attribute commands in force that matter to its kind and the attribute
// bits ("z") given since the previous entity, and at the end the layer group and layer the
// host is left with.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <QByteArray>
#include <QString>

struct FuzzHostStep {
    QString line;
    std::map<QString, QString> state;
    std::set<QString> bits;
    bool operator==(const FuzzHostStep&) const = default;
};

// The steps of a file as the program writes it (any encoding it writes).
std::vector<FuzzHostStep> FuzzHostSteps(const QByteArray& file);

// The first step where two files differ, for a message; empty when they are equal.
QString FuzzFirstDifference(const std::vector<FuzzHostStep>& a, const std::vector<FuzzHostStep>& b);

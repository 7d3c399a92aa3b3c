#pragma once

// Puts the charts in place: the document's generate and settings-dialog hooks for the trend
// bar graph and the category pie chart, the Reports menu's "Trends &Graph..." and
// "&Pie Chart...", and the chart windows' fonts, title, options, legend and category styles.
// The hooks pass the other report kinds on to whatever was installed before. The shell calls it
// once at start-up.
void installGraphs();

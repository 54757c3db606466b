PLOT 3, 0, 0, 1

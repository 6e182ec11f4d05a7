# A snowball bursting softly on a coat: a muffled poof and crumbs of snow falling away.
peak -7
burst poof 300 pink 6 lowpass 1100 highpass 90
tone thump 110 95:60 100
grains crumbs 0 320 40 900 4200 -2
mix poof:0:0 thump:0:-5 crumbs:30:-10:10

SDAT
VORTAN  
          12           0           0         UTF-8
           3
/
design no.1
           1
                  1          1          2     1           1           0           0           0
           0
PROPERTY
0
1
1 1 1.0 board_mat
CXYZ
0
0.0 0.001
0
0.0 0.001
0
0.0 0.001 0.002
PARTS
1 1 1.0 board
2 0 0.0 chip
1 1 1 1 2 2
/
/
REGION
chip_vol
V_PRT
2
/
chip_bottom
A_MDR
3 1 1 1 1 2 2
/
base
A_MDR
3 1 1 1 1 1 1
/
/
AENT_REGION
conduction    0
0.0 0.0
base
/
conduction    0
0.0 0.0
chip_bottom
/
/
VENT_REGION
source    0
     1   2
chip_vol
/
/
TCMDL
1
chip_vol
2
J
0.0 0.01 25.0
S
0.0 0.0 25.0 1
chip_bottom
1
J S 100.0
GOGO

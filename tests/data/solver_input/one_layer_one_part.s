SDAT
VORTAN  
          12           0           0         UTF-8
           3
POST
t1
RO
t1.r
HPT
t1.hpt
PROP
t1.prop
/
design no.1
           1
                  3          3          4     1           1           0           0           0
           0           0           0           0           0           0           0           0           0
UNIT
   temperature              1           1
/
HEATPATH
atmosphere
     2.000000000000000e+001
/
EQUA
00001000
HSOL
           1
           3           1           1
CYCS
          1       300
STED
           5           1  1.000000000000000e-010
/
UNDR
           5  1.000000000000000e+000
/
DTSR
           5  0.000000000000000e+000
/
PROPERTY
           1
     1.206000000000000e+000  1.830000000000000e-005  1.007000000000000e+003  2.560000000000000e-002   Air(20℃) ! (MAT1)
           3
     1.800000e+003  9.000000e+002  3.000000e-001  _Z1_ ! (MAT2) 
     2.000000e+003  8.000000e+002  1.000000e+001  _U1_ ! (MAT3) 
     8.900000e+003  3.850000e+002  1.991500e+002  _L1_ ! (MAT4) 
CXYZ
   0
  0.000000000000000e+000  3.000000000000000e-003  7.000000000000000e-003  1.000000000000000e-002
   0
  0.000000000000000e+000  4.000000000000000e-003  6.000000000000000e-003  1.000000000000000e-002
   0
 -2.035000000000000e-003 -1.035000000000000e-003 -3.500000000000000e-005  0.000000000000000e+000  1.000000000000000e-003
PARTS
           1           1     1.0    FluidDomain
            2          3     0.0    U1
            2          2          2          2          2          2 
   /
            3          2     0.0    Z1
            1          3          1          3          3          2 
   /
            4          4     0.0    L1
            1          3          1          3          3          3 
   /
/
REGION
   FluidDomain   ! Fluid domain
   V_PRT
              1
   /
   U1   ! U1
   V_PRT
              2
   /
   Z1   ! Z1
   V_PRT
              3
   /
   L1   ! L1
   V_PRT
              4
   /
   backside
   A_P-P
      1   4 
   /
   U1_bottom
   A_MDR
          -3    2    2    2    2    3    3
   /
   U1_top_air
   A_MDR
            3    2    2    2    2    2    2
   /
   U1_side_air
   A_MDR
           2    2    2    2    2    2    2
          -1    3    3    2    2    2    2
          -2    2    2    3    3    2    2
           1    2    2    2    2    2    2
   /
/
AENT_REGION
   conduction    0 
     2.000000e+001
   @UNDEFINEDENTX
   /
transfer2    0   ! _HeatCondition(default1)
    2.000000e+001  1.759237e+001
   @UNDEFINEDENTF
   /
   conduction    0   ! _HeatCondition(default2)
     2.000000e+001
   @UNDEFINEDENTS
   /
transfer2    0   
    2.000000e+001  1.208282e+001
   backside
   /
   transfer2    0 
     2.000000e+001   3.215319e+001 
   U1_top_air
   /
   conduction    0 
     2.000000e+001
   U1_bottom
   /
   transfer2    0 
     2.000000e+001   3.215319e+001 
   U1_side_air
   /
/
VENT_REGION
source    0   ! VolumeHeat2
     1.5   2
   U1
   /
/
TCMDL
  0
/
SOURCE_REGION
source_cv    0
     5
1.0E+10    20
FluidDomain
/
/
SOLV
  5 15    1000   0   1.000000e-003
/
FOUT
SURT
HTFX
/
HBAL_PARTS
          99999           0
HBAL_BTW_PARTS
          99999           0
GOGO

import sys; sys.path.insert(0, __import__('os').path.dirname(__file__)); from model_parts import *
Y=[0.96,0.72,0.1,1]
# Drill rig (level 2): a tracked excavator carrying a drill mast on its boom.
# Chains run from the machine down to the followed joint.
swing_chain=[([0,1.6,0],[0,0,90]),([0,0,0],[0,0,0])]  # SwingMount, Swing
upper_chain=swing_chain+[([0,0,0],[0,0,-90])]
boom_chain=upper_chain+[([0,1.0,1.0],[0,0,0])]
base=[track("Track_L",[-1.2,0.38,0],3.9,0.72,0.62), track("Track_R",[1.2,0.38,0],3.9,0.72,0.62),
      part("Undercarriage",[0,0.75,0],mr("bevel",[1.6,0.5,3.6],DARK,"metal")),
      part("Slew_Ring",[0,1.1,0],mr("cylinder",[2.0,0.3,2.0],DARK,"metal")),
      {"name":"Dust","position":[0,0.1,-2.2],"components":[{"type":"DustTrail","size":1.0}]}]
upper=[part("House",[0,1.75,-0.5],mr("bevel",[2.6,1.0,3.0],Y)),
       part("Cab",[0.65,2.55,0.35],mr("bevel",[1.0,1.6,1.4],Y)),
       part("Cab_Front",[0.65,2.7,1.06],mr("box",[0.85,1.0,0.04],GLASS,"glass")),
       part("Cab_Side",[0.16,2.7,0.35],mr("box",[0.04,1.0,1.1],GLASS,"glass")),
       part("Cab_Roof",[0.65,3.37,0.35],mr("box",[1.05,0.06,1.45],DARK,"metal")),
       part("Counterweight",[0,1.75,-2.1],mr("bevel",[2.6,1.0,0.8],DARK,"metal")),
       part("Engine_Grille",[-0.7,2.27,-1.0],mr("box",[0.8,0.04,1.2],DARK,"metal")),
       part("Exhaust",[-0.9,2.6,-1.3],mr("cylinder",[0.12,0.7,0.12],DARK,"metal")),
       part("Beacon",[-0.3,2.32,-0.3],mr("cylinder",[0.18,0.16,0.18],[1,0.55,0.1,1],"lamp"))]
boom=[part("Boom_Beam",[0,2.6,3.5],mr("bevel",[0.45,0.5,5.2],Y)),
      part("Boom_Ram",[0,2.2,2.0],mr("cylinder",[0.16,2.4,0.16],STEEL,"metal"),rot=[80,0,0]),
      part("Mast",[0,2.2,5.7],mr("box",[0.3,3.6,0.3],Y)),
      part("Mast_Rail",[0,2.2,5.87],mr("box",[0.12,3.4,0.06],STEEL,"metal")),
      part("Drill_Head",[0,2.9,6.0],mr("bevel",[0.5,0.5,0.5],[0.3,0.3,0.32,1],"metal")),
      part("Hose",[0.2,3.0,5.2],mr("cylinder",[0.08,1.8,0.08],[0.1,0.1,0.1,1],"rubber"),rot=[70,0,0])]
rig={"name":"Model","children":base+[follow("Upper_Parts","Upper",upper_chain,upper),follow("Boom_Parts","BoomPivot",boom_chain,boom)]}
save("drill_rig",rig)
bit=[part("Bit_Steel",[0,0,0],mr("cylinder",[0.22,2.0,0.22],STEEL,"metal")),
     part("Bit_Tip",[0,-1.1,0],mr("cone",[0.3,0.3,0.3],[0.35,0.35,0.37,1],"metal"),rot=[180,0,0]),
     {"name":"Dust","position":[0,-1.0,0],"components":[{"type":"DustTrail","minSpeed":0.3,"size":0.8,"rate":14}]}]
save("drill_rig_bit",{"name":"Model","children":bit})
# Drill crane (level 15): a red tracked crane with a long yellow boom and a drill at its tip.
R=[0.82,0.16,0.12,1]
main_chain=[([0,2.0,0],[-90,0,0])]
arm_chain=main_chain+[([0,0,0.5],[0,0,0])]
base=[track("Track_L",[-1.25,0.38,0],4.4,0.74,0.66), track("Track_R",[1.25,0.38,0],4.4,0.74,0.66),
      part("Carbody",[0,0.8,0],mr("bevel",[1.7,0.55,4.0],DARK,"metal")),
      part("Slew",[0,1.2,0],mr("cylinder",[2.2,0.3,2.2],DARK,"metal")),
      {"name":"Dust","position":[0,0.1,-2.5],"components":[{"type":"DustTrail","size":1.1}]}]
upper=[part("House",[0,2.0,-0.6],mr("bevel",[2.6,1.3,3.2],R)),
       part("Cab",[0.85,2.3,1.4],mr("bevel",[0.95,1.5,1.4],R)),
       part("Cab_Front",[0.85,2.5,2.11],mr("box",[0.8,0.9,0.04],GLASS,"glass")),
       part("Cab_Side",[0.36,2.5,1.4],mr("box",[0.04,0.9,1.1],GLASS,"glass")),
       part("Counterweight",[0,2.1,-2.4],mr("bevel",[2.6,1.4,0.9],DARK,"metal")),
       part("A_Frame",[0,3.3,-0.8],mr("box",[1.6,1.4,0.2],DARK,"metal"),rot=[-20,0,0]),
       part("Stripe",[0,1.5,-2.0],mr("box",[2.62,0.16,0.4],[0.95,0.95,0.9,1]))]
YB=[0.96,0.74,0.12,1]
arm=[part("Boom_Chord_L",[-0.28,2.72,3.5],mr("box",[0.1,0.1,7.0],YB)),
     part("Boom_Chord_R",[0.28,2.72,3.5],mr("box",[0.1,0.1,7.0],YB)),
     part("Boom_Chord_LB",[-0.28,2.28,3.5],mr("box",[0.1,0.1,7.0],YB)),
     part("Boom_Chord_RB",[0.28,2.28,3.5],mr("box",[0.1,0.1,7.0],YB)),
     part("Boom_Foot",[0,2.5,0.2],mr("cylinder",[0.5,0.9,0.5],DARK,"metal"),rot=[0,0,90]),
     part("Boom_Head",[0,2.5,7.0],mr("bevel",[0.7,0.7,0.7],DARK,"metal")),
     part("Drill_Motor",[0,1.9,7.0],mr("bevel",[0.55,0.6,0.55],[0.3,0.3,0.32,1],"metal"))]+[
     part(f"Lace_{i}",[0,2.5,0.6+i*0.9],mr("box",[0.5,0.06,0.06],YB),rot=[45 if i%2 else -45,0,0]) for i in range(7)]+[
     part(f"Lace_Side_{i}",[-0.28,2.5,1.05+i*0.9],mr("box",[0.06,0.5,0.06],YB),rot=[45 if i%2 else -45,0,0]) for i in range(7)]+[
     part(f"Lace_Side_R_{i}",[0.28,2.5,1.05+i*0.9],mr("box",[0.06,0.5,0.06],YB),rot=[-45 if i%2 else 45,0,0]) for i in range(7)]
crane={"name":"Model","children":base+[follow("Upper_Parts","MainBody",main_chain,upper),follow("Arm_Parts","WholeArmBody",arm_chain,arm)]}
save("drill_crane",crane)

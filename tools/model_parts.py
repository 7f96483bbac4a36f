import json, math
def mr(mesh,size,color,surface="paint"):
    return {"type":"MeshRenderer","mesh":mesh,"size":size,"color":color,"surface":surface}
def part(name,pos,*comps,children=None,rot=None):
    o={"name":name,"position":[round(v,3) for v in pos]}
    if rot: o["rotation"]=rot
    if comps: o["components"]=list(comps)
    if children: o["children"]=children
    return o
def rest_chain(chain, parts):
    """Parts authored in the machine's frame, placed under a ModelPart that follows a joint whose
    rest pose is the chain [(pos, euler), ...] from the machine down to the joint."""
    node=parts
    # innermost first: undo the deepest joint's rotation, then its position, and so on outwards
    for pos,rot in chain:
        x,y,z=rot
        node=[part("Undo_Pos",[-pos[0],-pos[1],-pos[2]],children=node)]
        if y: node=[part("Undo_Y",[0,0,0],rot=[0,-y,0],children=node)]
        if x: node=[part("Undo_X",[0,0,0],rot=[-x,0,0],children=node)]
        if z: node=[part("Undo_Z",[0,0,0],rot=[0,0,-z],children=node)]
    return node
def follow(name, joint, chain, parts):
    return {"name":name,"components":[{"type":"ModelPart","follow":joint}],"children":rest_chain(chain,parts)}
def wheel(name,pos,dia,width,tyre=(0.12,0.12,0.12,1),hub=(0.7,0.7,0.68,1),steers=False,wheelbase=3.0):
    comp={"type":"Wheel","radius":dia/2}
    if steers: comp.update({"steers":True,"wheelbase":wheelbase})
    return part(name,pos,comp,children=[
        part("Tyre",[0,0,0],mr("cylinder",[dia,width,dia],list(tyre),"rubber"),rot=[0,0,90]),
        part("Hub",[0,0,0],mr("cylinder",[dia*0.55,width*1.08,dia*0.55],list(hub),"metal"),rot=[0,0,90]),
        part("Bolt",[0,dia*0.14,0],mr("box",[width*1.12,dia*0.1,dia*0.1],[0.3,0.3,0.3,1],"metal"))])
def track(name,pos,length,height,width):
    return part(name,pos,{"type":"TrackBelt","length":length,"height":height,"width":width,"links":30},children=[
        part("Frame",[0,0,0],mr("box",[width*0.7,height*0.7,length],[0.22,0.21,0.2,1],"metal")),
        part("Idler_Front",[0,0,length/2],mr("cylinder",[height*0.9,width*0.8,height*0.9],[0.3,0.3,0.3,1],"metal"),rot=[0,0,90]),
        part("Sprocket",[0,0,-length/2],mr("cylinder",[height*0.9,width*0.8,height*0.9],[0.3,0.3,0.3,1],"metal"),rot=[0,0,90])])
def save(name,obj):
    json.dump(obj, open(__import__('os').path.join(__import__('os').path.dirname(__file__), '..', 'content', 'prefabs', 'models', name + '.json'), 'w'), indent=1)
GLASS=[0.2,0.27,0.33,1]; DARK=[0.2,0.19,0.18,1]; STEEL=[0.55,0.55,0.56,1]

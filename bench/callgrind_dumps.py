"""The dumps a callgrind run wrote on the client requests of a benchmark (CALLGRIND_DUMP_STATS_AT):
each file's label and its instruction count. Read by the bench scripts."""
import glob

TRIGGER = "desc: Trigger: Client Request: "


def read(folder, suffix=""):
    """(label, instructions, path) of every dump in `folder` named cg.* (and ending in `suffix`)."""
    dumps = []
    for path in glob.glob(folder + "/cg.*" + suffix):
        label, total = None, None
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith(TRIGGER):
                    label = line[len(TRIGGER):].strip()
                elif line.startswith("summary:"):
                    total = int(line.split()[1])
        if label and total is not None:
            dumps.append((label, total, path))
    return dumps

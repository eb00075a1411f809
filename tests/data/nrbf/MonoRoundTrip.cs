// MonoRoundTrip: reads a progress stream with BinaryFormatter, prints its entries, appends one
// and writes the record back with BinaryFormatter. Built as Thwackery.exe, so the classes below
// live in the library "Thwackery, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
//   mono Thwackery.exe IN OUT LEVEL SCORE
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public class LevelScore { public int level; public int score; }
[Serializable] public class PlayerProgressionData { public LevelScore[] levelScore; }

public static class MonoRoundTrip {
    public static int Main(string[] args) {
        if (args.Length != 4) {
            Console.Error.WriteLine("usage: Thwackery.exe IN OUT LEVEL SCORE");
            return 2;
        }
        var formatter = new BinaryFormatter();
        PlayerProgressionData data;
        using (var input = File.OpenRead(args[0])) {
            data = (PlayerProgressionData)formatter.Deserialize(input);
        }
        if (data.levelScore == null) {
            Console.WriteLine("null");
        } else {
            foreach (var e in data.levelScore) Console.WriteLine("{0} {1}", e.level, e.score);
        }
        var list = new List<LevelScore>();
        if (data.levelScore != null) list.AddRange(data.levelScore);
        list.Add(new LevelScore { level = int.Parse(args[2]), score = int.Parse(args[3]) });
        data.levelScore = list.ToArray();
        using (var output = File.Create(args[1])) {
            formatter.Serialize(output, data);
        }
        return 0;
    }
}
